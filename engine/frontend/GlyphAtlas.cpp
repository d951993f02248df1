#include "engine/frontend/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/ui/FontFace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <stb/stb_rect_pack.h>

namespace dv {

struct GlyphAtlas::Packer {
    stbrp_context context;
    std::vector<stbrp_node> nodes = std::vector<stbrp_node>(GlyphAtlas::Size);
    Packer() {
        stbrp_init_target(&context, GlyphAtlas::Size, GlyphAtlas::Size, nodes.data(), int(nodes.size()));
    }
};

GlyphAtlas::GlyphAtlas() : packer_(std::make_unique<Packer>()) {}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::UploadEmpty() {
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<uint8_t> zero(size_t(Size) * size_t(Size), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Size, Size, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

GLuint GlyphAtlas::Texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        UploadEmpty();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return texture_;
}

void GlyphAtlas::Reset() {
    entries_.clear();
    packer_ = std::make_unique<Packer>();
    full_ = false;
    // The packer hands out the same places again: the old ink must go, or it shows in the empty
    // borders of the glyphs drawn over it.
    if (texture_) UploadEmpty();
}

void GlyphAtlas::BeginFrame() {
    if (!full_) return;
    if (!warned_) {
        Log::Warning("glyph atlas full: starting it over (very many text sizes on screen)");
        warned_ = true;
    }
    Reset();
}

const GlyphAtlas::Entry* GlyphAtlas::Find(const FontFace* face, int glyph, int pixelsPerEm) {
    auto [faceIt, added] = faceIds_.emplace(face, uint32_t(faceIds_.size() + 1));
    const uint64_t key =
        (uint64_t(faceIt->second) << 44) | (uint64_t(pixelsPerEm & 0xFFF) << 32) | uint32_t(glyph);
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
    if (full_) return nullptr;

    Entry e;
    int w = 0, h = 0, xo = 0, yo = 0;
    if (face->RasterizeGlyph(glyph, face->ScaleForEm(float(pixelsPerEm)), scratch_, w, h, xo, yo)) {
        // One pixel of empty border keeps neighbours out of each other's filtering.
        stbrp_rect r{};
        r.w = w + 2;
        r.h = h + 2;
        if (!stbrp_pack_rects(&packer_->context, &r, 1) || !r.was_packed) {
            full_ = true;
            return nullptr;
        }
        e = Entry{true, r.x + 1, r.y + 1, w, h, xo, yo};
        glBindTexture(GL_TEXTURE_2D, Texture());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, e.x, e.y, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    return &entries_.emplace(key, e).first->second;
}

bool GlyphAtlas::GetQuad(const GlyphPlacement& g, float pixelsPerLayoutUnit, Quad& out) {
    if (!g.face || g.box.width <= 0 || g.box.height <= 0 || pixelsPerLayoutUnit <= 0) return false;
    // Rasterise at the size the glyph covers on screen, in whole pixels per em.
    const int pixelsPerEm = std::clamp(int(std::lround(g.fontSize * pixelsPerLayoutUnit)), 1, 4095);
    const Entry* e = Find(g.face, g.glyphIndex, pixelsPerEm);
    if (!e || !e->ink) return false;
    const float unit = g.fontSize / float(pixelsPerEm); // layout units per bitmap pixel
    // Bitmap rows run downwards from its top, offsets are relative to the pen on the baseline.
    const float left = g.origin.x + float(e->xOffset) * unit;
    const float top = g.origin.y - float(e->yOffset) * unit;
    out.rect = Rect::MinMaxRect(left, top - float(e->height) * unit, left + float(e->width) * unit, top);
    // Row 0 of the bitmap (its top) went to texture row e->y, so v grows downwards on screen.
    const float s = 1.0f / float(Size);
    out.uvMin = {float(e->x) * s, float(e->y + e->height) * s};
    out.uvMax = {float(e->x + e->width) * s, float(e->y) * s};
    return true;
}

} // namespace dv
