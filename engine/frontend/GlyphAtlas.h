// Glyph bitmaps of the interface's fonts, rasterised at the size they are shown and packed into
// one coverage texture shared by interface text and 3D labels. A glyph that no longer fits is
// skipped for the frame and the atlas starts over at the next frame's start.
#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/TextGenerator.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dv {

class FontFace;

class GlyphAtlas {
public:
    static constexpr int Size = 2048;

    /// A glyph's quad: in the layout's units (relative to nothing: absolute, like the placement) and
    /// its texture coordinates.
    struct Quad {
        Rect rect;
        Vector2 uvMin, uvMax;
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Starts over if the atlas filled up during the last frame.
    void BeginFrame();
    /// The quad of a placed glyph rasterised at `pixelsPerLayoutUnit` (screen pixels per unit of the
    /// layout). False for blanks, glyphs of no face and glyphs that did not fit.
    bool GetQuad(const GlyphPlacement& glyph, float pixelsPerLayoutUnit, Quad& out);
    GLuint Texture();
    int GlyphCount() const { return int(entries_.size()); }

private:
    struct Entry {
        bool ink = false;
        int x = 0, y = 0, width = 0, height = 0, xOffset = 0, yOffset = 0;
    };
    const Entry* Find(const FontFace* face, int glyph, int pixelsPerEm);
    void Reset();
    void UploadEmpty();

    struct Packer;
    std::unique_ptr<Packer> packer_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<const FontFace*, uint32_t> faceIds_;
    std::vector<uint8_t> scratch_;
    GLuint texture_ = 0;
    bool full_ = false;
    bool warned_ = false;
};

} // namespace dv
