/*
 * Turns the laid-out glyphs of a 3D label into textured triangles and draws them in one call. For
 * each label Draw refills the shared vertex list from the glyph atlas, scales layout units to
 * world units in the model matrix, and lets the shader apply fog by view depth. It sets no blend
 * mode, so the caller must have chosen one, and Init must have succeeded first.
 */
#include "engine/frontend/TextMeshRenderer.h"

#include "engine/frontend/GlyphAtlas.h"
#include "engine/frontend/RenderView.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform mat4 uModel;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 world = uModel * vec4(aPos, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vDepth = (uView * world).z;
    gl_Position = uViewProj * world;
}
)";
// Relies on ApplyFog from the fog source that Init puts in front. The atlas holds coverage in its
// red channel, which scales only the alpha, so glyph edges fade without darkening.
const char* kFragmentBody = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 outColor;
void main() {
    float coverage = texture(uAtlas, vUv).r;
    if (coverage * vColor.a < 0.004) discard;
    outColor = vec4(ApplyFog(vColor.rgb, vDepth), vColor.a * coverage);
}
)";
} // namespace

bool TextMeshRenderer::Init() {
    const std::string fragment = std::string(RenderView::FogGlsl()) + kFragmentBody;
    if (!program_.Build("text3d", kVertex, fragment.c_str())) return false;
    buffer_.Init();
    return true;
}

// A fontSize of 13 is rasterised at 16 pixels per em, and 0 is first raised to 4 and so gives 8.
// In this method fontSize sets only that sharpness; the scale applied to the quads comes from
// characterSize.
void TextMeshRenderer::Draw(const RenderView& view, const TextMesh& text, const Matrix4x4& model) {
    const TextLayout& layout = text.Layout();
    // Glyphs are rasterised at fontSize pixels per em, whatever their distance, rounded up to a
    // step of 8: a label whose size follows the distance would otherwise rasterise its glyphs
    // anew at each size it passes through and fill the atlas.
    const float pixelsPerUnit = std::ceil(std::max(text.fontSize, 4.0f) / 8.0f) * 8.0f / TextMesh::LayoutEm;
    vertices_.clear();
    for (const GlyphPlacement& g : layout.glyphs) {
        GlyphAtlas::Quad q;
        if (!glyphs_.GetQuad(g, pixelsPerUnit, q)) continue;
        const Color c = g.color;
        auto v = [&](float x, float y, float u, float w) {
            vertices_.insert(vertices_.end(), {x, y, u, w, c.r, c.g, c.b, c.a});
        };
        const float x0 = q.rect.xMin(), y0 = q.rect.yMin(), x1 = q.rect.xMax(), y1 = q.rect.yMax();
        // A slant made without an italic face: the top edge moves right by a fifth of the glyph's
        // height, 2 units for a height of 10, while the bottom edge stays.
        const float shear = g.italic && g.synthetic ? (y1 - y0) * 0.2f : 0.0f;
        v(x0, y0, q.uvMin.x, q.uvMin.y), v(x0 + shear, y1, q.uvMin.x, q.uvMax.y),
            v(x1 + shear, y1, q.uvMax.x, q.uvMax.y);
        v(x0, y0, q.uvMin.x, q.uvMin.y), v(x1 + shear, y1, q.uvMax.x, q.uvMax.y),
            v(x1, y0, q.uvMax.x, q.uvMin.y);
    }
    // Leaves before touching any GL state when the label has no glyph to show.
    if (vertices_.empty()) return;
    // An em is LayoutEm units in the layout, so this factor makes it characterSize units in the
    // object's space.
    const float k = text.characterSize / TextMesh::LayoutEm;
    const Matrix4x4 m = model * Matrix4x4::Scale({k, k, k});

    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    glUniformMatrix4fv(program_.Uniform("uView"), 1, GL_FALSE, view.view.m);
    glUniformMatrix4fv(program_.Uniform("uModel"), 1, GL_FALSE, m.m);
    view.ApplyLightingAndFog(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphs_.Texture());
    glUniform1i(program_.Uniform("uAtlas"), 0);
    buffer_.Bind();
    glDisable(GL_CULL_FACE);
    buffer_.Draw(vertices_);
    // Culling is switched on whatever it was before, so draws that follow a label start with it
    // enabled.
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

} // namespace dv
