/*
 * Loads font files into memory and answers metric, kerning and bitmap queries through
 * stb_truetype. Load is the way to obtain a face, and it shares one object per path. The font data
 * stays fixed after loading, but glyph and kerning queries fill caches inside const methods, so
 * threads sharing a face need a lock around them.
 */
#include "engine/ui/FontFace.h"

#include "engine/core/Log.h"

#include <fstream>
#include <map>

#include <stb/stb_truetype.h>

namespace dv {

struct FontFace::Impl {
    // `info` refers into these bytes, so they must live as long as it does and must not be resized
    // after stbtt_InitFont.
    std::vector<unsigned char> data; // stbtt reads the file in place
    stbtt_fontinfo info{};
};

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::Load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const FontFace>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;

    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A missing file is not cached, so a later call looks on disk again.
    if (!in) return nullptr; // the caller decides whether a missing file is worth an error
    // The stream was opened at its end, so the position is the file size; a failed tellg gives -1
    // and leaves the buffer empty.
    const std::streamoff size = in.tellg();
    std::vector<unsigned char> data(size > 0 ? size_t(size) : 0);
    in.seekg(0);
    if (!data.empty() && !in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size())))
        data.clear();
    // make_shared cannot reach the private constructor.
    std::shared_ptr<FontFace> face(new FontFace());
    face->impl_ = std::make_unique<Impl>();
    face->impl_->data = std::move(data);
    face->path_ = path;
    auto& d = face->impl_->data;
    // Fewer than 12 bytes cannot hold the font header; the -1 then skips stbtt_InitFont.
    const int offset = d.size() >= 12 ? stbtt_GetFontOffsetForIndex(d.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&face->impl_->info, d.data(), offset)) {
        Log::Error("font file '", path, "' is not a TrueType font; it is not used");
        // The null is remembered, so a broken file is read and logged once.
        cache[path] = nullptr;
        return nullptr;
    }
    stbtt_GetFontVMetrics(&face->impl_->info, &face->ascent_, &face->descent_, &face->lineGap_);
    const float perEm = stbtt_ScaleForMappingEmToPixels(&face->impl_->info, 1.0f);
    // The scale for one pixel per em is 1 / units per em; inverting 1/2048 and rounding gives back
    // 2048.
    face->unitsPerEm_ = perEm > 0 ? int(1.0f / perEm + 0.5f) : 2048;
    cache[path] = face;
    return face;
}

float FontFace::ScaleForEm(float pixels) const {
    return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels);
}

// The reference stays valid as more glyphs are cached, since unordered_map does not move its
// elements when it rehashes.
const FontFace::Glyph& FontFace::GetGlyph(char32_t codepoint) const {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph g;
    g.index = stbtt_FindGlyphIndex(&impl_->info, int(codepoint));
    stbtt_GetGlyphHMetrics(&impl_->info, g.index, &g.advance, &g.leftBearing);
    if (!stbtt_GetGlyphBox(&impl_->info, g.index, &g.x0, &g.y0, &g.x1, &g.y1)) g.x0 = g.y0 = g.x1 = g.y1 = 0;
    return glyphs_.emplace(codepoint, g).first->second;
}

int FontFace::Kerning(int glyph1, int glyph2) const {
    // The first glyph fills the high half and the second the low half, so (A, V) and (V, A) are
    // separate entries.
    const uint64_t key = (uint64_t(uint32_t(glyph1)) << 32) | uint32_t(glyph2);
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    const int k = stbtt_GetGlyphKernAdvance(&impl_->info, glyph1, glyph2);
    kerning_.emplace(key, k);
    return k;
}

bool FontFace::RasterizeGlyph(int glyphIndex, float scale, std::vector<uint8_t>& bitmap, int& width,
                              int& height, int& xOffset, int& yOffset) const {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    width = x1 - x0;
    height = y1 - y0;
    xOffset = x0;
    yOffset = y0;
    // A blank such as a space has no pixels: false here means nothing to draw, not a failure.
    if (width <= 0 || height <= 0) {
        bitmap.clear();
        return false;
    }
    bitmap.assign(size_t(width) * size_t(height), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), width, height, width, scale, scale, glyphIndex);
    return true;
}

} // namespace dv
