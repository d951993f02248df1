// Draws the interface over the 3D view: every root canvas from the lowest sorting order up, each
// graphic in its canvas's draw order with its screen transform, clip and canvas-group alpha.
// Images show their sprite (or a solid colour) in the shape their PopulateMesh gives (fills
// included); texts show the glyphs of their layout, rasterised at the size they cover on screen.
#pragma once

#include "engine/frontend/GlProgram.h"
#include "engine/frontend/GlStreamedVertices.h"
#include "engine/frontend/GlTextureCache.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiVertex.h"

#include <vector>

namespace dv {

class GlyphAtlas;
class Text;
struct CanvasDrawItem;

class UiRenderer {
public:
    UiRenderer(GlTextureCache& textures, GlyphAtlas& glyphs) : textures_(textures), glyphs_(glyphs) {}
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init();
    /// Draws into the bound framebuffer of `width` x `height` pixels (the Screen's size).
    void Render(int width, int height);
    int LastDrawCalls() const { return drawCalls_; }

private:
    struct Batch {
        GLuint texture = 0;
        int coverage = 0; ///< 1: the texture is glyph coverage in red
        bool clipped = false;
        Rect clip;
    };
    void Begin(const Batch& batch);
    void Flush();
    void AddText(const Text& text, const CanvasDrawItem& item);

    GlTextureCache& textures_;
    GlyphAtlas& glyphs_;
    GlProgram program_;
    GlStreamedVertices buffer_;
    std::vector<float> vertices_;
    std::vector<UiVertex> scratch_;
    Batch batch_;
    int height_ = 1;
    int drawCalls_ = 0;
};

} // namespace dv
