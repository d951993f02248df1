// One TrueType face read through stb_truetype: vertical metrics, glyph advances and boxes, kerning,
// and glyph bitmaps for the renderer. Metrics are in font units (y up) and cached per code point, so
// headless layout and drawing read the very same numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dv {

class FontFace {
public:
    struct Glyph {
        int index = 0; ///< 0 is the face's "missing glyph"
        int advance = 0;
        int leftBearing = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< ink box; empty for blanks
    };

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// The face in the file at `path`, loaded once per path; null with an error logged when the
    /// file is missing or is not a font.
    static std::shared_ptr<const FontFace> Load(const std::string& path);

    const std::string& Path() const { return path_; }
    /// Pixels per font unit for a font size of `pixels` per em.
    float ScaleForEm(float pixels) const;
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; } ///< negative: below the baseline
    int LineGap() const { return lineGap_; }
    int UnitsPerEm() const { return unitsPerEm_; }
    const Glyph& GetGlyph(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const { return GetGlyph(codepoint).index != 0; }
    /// Extra advance between two glyphs, in font units.
    int Kerning(int glyph1, int glyph2) const;
    /// 8-bit coverage of a glyph at `scale` pixels per unit; the offset places the bitmap's top-left
    /// relative to the pen on the baseline (y down, as images are stored).
    bool RasterizeGlyph(int glyphIndex, float scale, std::vector<uint8_t>& bitmap, int& width, int& height,
                        int& xOffset, int& yOffset) const;

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0, unitsPerEm_ = 1;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::unordered_map<uint64_t, int> kerning_;
};

} // namespace dv
