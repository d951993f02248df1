/*
 * Draws a band of even pixel width around a group of shapes in two stencil passes. Init builds one
 * shader source twice, plain and with skinning, and Draw picks between the two per shape by
 * whether it has bones. Both passes go through the same lambda and differ in the width given to
 * the shader and in the stencil and colour state around it. The bound framebuffer must have a
 * stencil buffer, whose contents Draw clears.
 */
#include "engine/frontend/OutlineRenderer.h"

#include "engine/animation/SkinnedModel.h"
#include "engine/frontend/RenderView.h"

#include <algorithm>
#include <string>

namespace dv {

namespace {
// To find which way a vertex moves on screen, it projects a second point 0.01 further from uCenter
// and takes the difference after the perspective divide. The screen is 2 units wide there, so 5
// pixels of 1000 are 0.01; multiplying by p.w cancels the divide to come. The 1e-6 keeps normalize
// off a zero vector at the centre, and the length test leaves vertices in place that have no
// direction on screen.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec3 uCenter;
uniform float uWidth;    // pixels; 0 = the shape itself
uniform vec2 uViewport;  // pixels
#ifdef SKINNED
layout(location = 9) in vec4 aJoints;
layout(location = 10) in vec4 aWeights;
uniform mat4 uBones[MAX_BONES];
#endif
void main() {
#ifdef SKINNED
    mat4 skin = aWeights.x * uBones[int(aJoints.x)] + aWeights.y * uBones[int(aJoints.y)] +
                aWeights.z * uBones[int(aJoints.z)] + aWeights.w * uBones[int(aJoints.w)];
    vec3 pos = (skin * vec4(aPos, 1.0)).xyz;
#else
    vec3 pos = aPos;
#endif
    vec4 p = uViewProj * uModel * vec4(pos, 1.0);
    if (uWidth > 0.0) {
        vec3 away = pos - uCenter;
        vec4 q = uViewProj * uModel * vec4(pos + normalize(away + vec3(1e-6)) * 0.01, 1.0);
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

// The defines go in front of the source to switch on its skinned parts. MAX_BONES sizes the
// shader's array from the same constant that Draw clamps to, so the two can't drift apart.
bool OutlineRenderer::Init() {
    const std::string skinned =
        "#define SKINNED\n#define MAX_BONES " + std::to_string(SkinnedModel::kMaxBones) + "\n" + kVertex;
    return program_.Build("outline", kVertex, kFragment) &&
           skinnedProgram_.Build("skinned outline", skinned.c_str(), kFragment);
}

// Each shape's mesh must be non-null with its vertex array alive. On return the stencil test and
// blending it used are off, and depth test and culling are on, whatever they were before.
void OutlineRenderer::Draw(const RenderView& view, const std::vector<Shape>& shapes, const Color& color,
                           float width) {
    // Uniforms belong to a program, so both need the values shared by all shapes. The lambda below
    // uses the same order because it counts on program_ being the last one in use.
    for (GlProgram* program : {&skinnedProgram_, &program_}) {
        program->Use();
        glUniformMatrix4fv(program->Uniform("uViewProj"), 1, GL_FALSE, view.viewProj.m);
        glUniform2f(program->Uniform("uViewport"), float(view.viewportWidth), float(view.viewportHeight));
        glUniform4f(program->Uniform("uColor"), color.r, color.g, color.b, color.a);
    }
    auto drawShapes = [&](float shapeWidth) {
        for (GlProgram* program : {&skinnedProgram_, &program_}) {
            program->Use();
            glUniform1f(program->Uniform("uWidth"), shapeWidth);
        }
        GlProgram* current = &program_; // in use since the loop above
        for (const Shape& s : shapes) {
            GlProgram* program = s.bones.empty() ? &program_ : &skinnedProgram_;
            if (program != current) {
                program->Use();
                current = program;
            }
            if (!s.bones.empty()) {
                // Extra bones are dropped, since the shader's array ends at kMaxBones.
                const size_t bones = std::min(s.bones.size(), size_t(SkinnedModel::kMaxBones));
                glUniformMatrix4fv(program->Uniform("uBones[0]"), GLsizei(bones), GL_FALSE, s.bones[0].m);
            }
            glUniformMatrix4fv(program->Uniform("uModel"), 1, GL_FALSE, s.model.m);
            glUniform3f(program->Uniform("uCenter"), s.localCenter.x, s.localCenter.y, s.localCenter.z);
            glBindVertexArray(s.mesh->vao);
            glDrawElements(GL_TRIANGLES, s.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        }
    };
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    // glClear obeys the stencil mask, so all eight bits must be writable before the clear.
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);

    // 1: mark the silhouettes.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // With the depth test off each covered pixel gets the value 1, hidden parts included. All
    // shapes are marked before any is grown, so parts of one object get a common band and no lines
    // where they overlap.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    drawShapes(0.0f);

    // 2: the grown shapes, outside the marks only.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    // The marks must stay as they are while the grown shapes are drawn, or one shape's band would
    // change where the next may draw.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    const bool blend = color.a < 1;
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    drawShapes(width);
    if (blend) glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

} // namespace dv
