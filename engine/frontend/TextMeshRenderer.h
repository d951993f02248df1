// Draws 3D text labels: the glyphs of a TextMesh's layout as quads in its object's XY plane,
// coloured per glyph, blended, fogged, seen from both sides.
#pragma once

#include "engine/frontend/GlProgram.h"
#include "engine/frontend/GlStreamedVertices.h"
#include "engine/math/Matrix4x4.h"

#include <vector>

namespace dv {

class GlyphAtlas;
class TextMesh;
struct RenderView;

class TextMeshRenderer {
public:
    explicit TextMeshRenderer(GlyphAtlas& glyphs) : glyphs_(glyphs) {}
    TextMeshRenderer(const TextMeshRenderer&) = delete;
    TextMeshRenderer& operator=(const TextMeshRenderer&) = delete;

    bool Init();
    void Draw(const RenderView& view, const TextMesh& text, const Matrix4x4& model);

private:
    GlyphAtlas& glyphs_;
    GlProgram program_;
    GlStreamedVertices buffer_;
    std::vector<float> vertices_;
};

} // namespace dv
