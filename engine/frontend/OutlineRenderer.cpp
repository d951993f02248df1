#include "engine/frontend/OutlineRenderer.h"

#include "engine/frontend/RenderView.h"

namespace dv {

namespace {
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec3 uCenter;
uniform float uWidth;    // pixels; 0 = the shape itself
uniform vec2 uViewport;  // pixels
void main() {
    vec4 p = uViewProj * uModel * vec4(aPos, 1.0);
    if (uWidth > 0.0) {
        vec3 away = aPos - uCenter;
        vec4 q = uViewProj * uModel * vec4(aPos + normalize(away + vec3(1e-6)) * 0.01, 1.0);
        vec2 d = q.xy / max(q.w, 1e-4) - p.xy / max(p.w, 1e-4);
        float len = length(d);
        if (len > 1e-7) p.xy += d / len * uWidth * 2.0 / uViewport * p.w;
    }
    gl_Position = p;
}
)";
const char* kFragment = R"(
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; }
)";
} // namespace

bool OutlineRenderer::Init() {
    return program_.Build("outline", kVertex, kFragment);
}

void OutlineRenderer::Draw(const RenderView& view, const std::vector<Shape>& shapes, const Color& color,
                           float width) {
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    glUniform2f(program_.Uniform("uViewport"), float(view.viewportWidth), float(view.viewportHeight));
    glUniform4f(program_.Uniform("uColor"), color.r, color.g, color.b, color.a);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);

    // 1: mark the silhouettes.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glUniform1f(program_.Uniform("uWidth"), 0.0f);
    for (const Shape& s : shapes) {
        glUniformMatrix4fv(program_.Uniform("uModel"), 1, GL_FALSE, s.model.m);
        glUniform3f(program_.Uniform("uCenter"), s.localCenter.x, s.localCenter.y, s.localCenter.z);
        glBindVertexArray(s.mesh->vao);
        glDrawElements(GL_TRIANGLES, s.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }

    // 2: the grown shapes, outside the marks only.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    const bool blend = color.a < 1;
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glUniform1f(program_.Uniform("uWidth"), width);
    for (const Shape& s : shapes) {
        glUniformMatrix4fv(program_.Uniform("uModel"), 1, GL_FALSE, s.model.m);
        glUniform3f(program_.Uniform("uCenter"), s.localCenter.x, s.localCenter.y, s.localCenter.z);
        glBindVertexArray(s.mesh->vao);
        glDrawElements(GL_TRIANGLES, s.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    if (blend) glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

} // namespace dv
