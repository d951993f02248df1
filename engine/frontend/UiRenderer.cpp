/*
 * Draws the canvases' graphics as screen-space triangles, back to front. Render walks the draw
 * items, moves their vertices to pixels on the CPU and appends them to one list; Begin flushes
 * that list whenever the texture, coverage mode or clip changes. Depth testing is off, so the
 * order of submission alone decides what lies on top, and batches join only neighbouring items.
 */
#include "engine/frontend/UiRenderer.h"

#include "engine/frontend/GlyphAtlas.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {
// Positions arrive in pixels from the bottom left: on a screen 800 wide, x = 200 becomes -0.5 in
// clip space.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// With uCoverage at 1 the texture's red channel only scales the alpha, as glyphs need; otherwise
// the texture's colour is multiplied by the vertex's.
const char* kFragment = R"(
uniform sampler2D uTex;
uniform int uCoverage;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    vec4 t = texture(uTex, vUv);
    outColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

Vector2 ToScreen(const Matrix4x4& m, const Vector2& p) {
    const Vector3 s = m.MultiplyPoint3x4({p.x, p.y, 0});
    return {s.x, s.y};
}
} // namespace

bool UiRenderer::Init() {
    if (!program_.Build("ui", kVertex, kFragment)) return false;
    buffer_.Init();
    return true;
}

// Must run before an item's vertices are added. The waiting vertices belong to the old state, so
// they are drawn before batch_ is replaced. The clip rectangle is compared only when clipping is
// on, so unclipped items never split over it.
void UiRenderer::Begin(const Batch& b) {
    const bool same = b.texture == batch_.texture && b.coverage == batch_.coverage &&
                      b.clipped == batch_.clipped && (!b.clipped || b.clip == batch_.clip);
    if (same) return;
    Flush();
    batch_ = b;
}

// Draws what is waiting with batch_'s state and empties the list, so flushing again does nothing.
// It needs Render's program and buffer to be bound.
void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    if (batch_.clipped) {
        const Rect& c = batch_.clip;
        glEnable(GL_SCISSOR_TEST);
        // GL takes whole pixels: x = 10.4 and width 20.2 become 10 and 21. Negative sizes, which
        // GL rejects as an error, become 0 and clip everything.
        glScissor(int(std::floor(c.x)), int(std::floor(c.y)), std::max(0, int(std::ceil(c.width))),
                  std::max(0, int(std::ceil(c.height))));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch_.texture);
    glUniform1i(program_.Uniform("uCoverage"), batch_.coverage);
    buffer_.Draw(vertices_);
    ++drawCalls_;
    vertices_.clear();
}

void UiRenderer::AddText(const Text& text, const CanvasDrawItem& item) {
    const TextLayout& layout = text.GetLayout();
    if (layout.glyphs.empty()) return;
    // The length of the matrix's second column is the scale: an item enlarged twice gives 2, and
    // its glyphs are requested at that resolution rather than stretched.
    const Matrix4x4& m = item.localToScreen;
    // Screen pixels per local unit, from the transform's vertical axis.
    const float scale = Vector3(m(0, 1), m(1, 1), m(2, 1)).Magnitude();
    const Color tint = text.TintColor();
    const float alpha = CanvasGroup::EffectiveAlpha(text.GetGameObject());
    Batch b;
    b.texture = glyphs_.Texture();
    b.coverage = 1;
    b.clipped = item.clipped;
    b.clip = item.clip;
    Begin(b);
    for (const GlyphPlacement& g : layout.glyphs) {
        GlyphAtlas::Quad q;
        if (!glyphs_.GetQuad(g, scale, q)) continue;
        Color c = g.color * tint;
        c.a *= alpha;
        const float shear = g.italic && g.synthetic ? q.rect.height * 0.2f : 0.0f;
        // Bottom left, top left, top right, bottom right; the index list below splits them into
        // two triangles along the first and third. Only the top corners take the slant of a
        // synthetic italic.
        const Vector2 corners[4] = {{q.rect.xMin(), q.rect.yMin()},
                                    {q.rect.xMin() + shear, q.rect.yMax()},
                                    {q.rect.xMax() + shear, q.rect.yMax()},
                                    {q.rect.xMax(), q.rect.yMin()}};
        const Vector2 uvs[4] = {q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}};
        // A missing bold face is faked by drawing the glyph twice, a pixel apart.
        const int passes = g.bold && g.synthetic ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
            for (int k : {0, 1, 2, 0, 2, 3}) {
                // The offset is added after the transform, so the second pass lies one screen
                // pixel to the right at any scale.
                const Vector2 p = ToScreen(m, corners[k]) + Vector2(float(pass), 0);
                vertices_.insert(vertices_.end(), {p.x, p.y, uvs[k].x, uvs[k].y, c.r, c.g, c.b, c.a});
            }
    }
}

void UiRenderer::Render(int width, int height) {
    drawCalls_ = 0;
    height_ = height;
    Canvas::ForceUpdateCanvases();
    std::vector<Canvas*> canvases = Canvas::RootCanvasesFrontToBack();
    if (canvases.empty()) return;
    std::reverse(canvases.begin(), canvases.end()); // draw the back one first

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage adds up properly: a half-clear shape
    // over an opaque pixel leaves 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), float(width), float(height));
    glUniform1i(program_.Uniform("uTex"), 0);
    buffer_.Bind();
    batch_ = Batch{};

    for (Canvas* canvas : canvases) {
        for (const CanvasDrawItem& item : canvas->DrawItems()) {
            Graphic* g = item.graphic.Get();
            if (!g || !g->IsActiveAndEnabled()) continue;
            if (const auto* text = dynamic_cast<const Text*>(g)) {
                AddText(*text, item);
                continue;
            }
            scratch_.clear();
            // A graphic that yields no vertices is skipped as well, since the test below holds for
            // an empty list.
            g->PopulateMesh(scratch_);
            // Clear shapes (touch areas, faded-out screens) blend to nothing: drawing them only
            // costs pixels, a whole half of the screen for the look area.
            if (std::all_of(scratch_.begin(), scratch_.end(),
                            [](const UiVertex& v) { return v.color.a <= 0; }))
                continue;
            Batch b;
            // White leaves the vertex colour unchanged, so shapes without a sprite, or whose
            // sprite isn't found, share the same shader and can share a batch.
            b.texture = textures_.White();
            if (auto* image = dynamic_cast<Image*>(g); image && !image->sprite.empty()) {
                if (auto sprite = RenderAssets::FindTexture(image->sprite)) {
                    b.texture = textures_.Get(sprite);
                    // Filled in only while it is still zero; a size that has been set is kept.
                    if (image->spriteSize == Vector2::zero())
                        image->spriteSize = Vector2(float(sprite->Width()), float(sprite->Height()));
                }
            }
            b.clipped = item.clipped;
            b.clip = item.clip;
            Begin(b);
            for (const UiVertex& v : scratch_) {
                // Transforming here rather than in the shader lets items with different matrices
                // share one draw call.
                const Vector2 p = ToScreen(item.localToScreen, v.position);
                vertices_.insert(vertices_.end(),
                                 {p.x, p.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a});
            }
        }
    }
    // Begin draws only when the state changes, so the last batch is still waiting here.
    Flush();
    // A scissor left on would also cut later draws and clears to the last clip rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace dv
