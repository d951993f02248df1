/*
 * Paints a textured box around the viewer as the background. Init builds two programs and one
 * static buffer of six sides; Draw strips the movement from the view, picks the program by the
 * blend and draws side by side, binding one or two textures for each. The sky is tested against
 * depth but not written to it, so it fills only pixels nothing nearer has covered, and Init must
 * have succeeded before Draw.
 */
#include "engine/frontend/SkyRenderer.h"

#include "engine/frontend/RenderView.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <string>
#include <vector>

namespace dv {

namespace {

// Writing w into z makes the depth after the perspective divide exactly 1, however far the corner
// is.
const char* kVertex = R"(
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjNoMove;
out vec2 vUv;
void main() {
    vUv = aUv;
    vec4 p = uViewProjNoMove * vec4(aDir, 1.0);
    gl_Position = p.xyww; // on the far plane
}
)";

const char* kFragment = R"(
uniform sampler2D uTex1;
uniform vec4 uTint;
in vec2 vUv;
out vec4 outColor;
void main() {
#ifdef CROSS_FADE
    vec4 c = mix(texture(uTex1, vUv), texture(uTex2, vUv), clamp(uBlend, 0.0, 1.0));
#else
    vec4 c = texture(uTex1, vUv);
#endif
    outColor = vec4(c.rgb * uTint.rgb, 1.0);
}
)";
// Put in front of kFragment to turn on its two-texture branch and declare the uniforms that only
// this branch uses.
const char* kCrossFade = "#define CROSS_FADE\nuniform sampler2D uTex2;\nuniform float uBlend;\n";

// One face of a box reaching from -1 to 1 on each axis; normal is also the face's centre, from
// which right and up lead to its edges.
struct Side {
    const char* name;
    Vector3 normal, right, up;
};
// Right and up as seen by a viewer inside the box looking at the side.
const Side kSides[6] = {
    {"Front", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {"Back", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    {"Left", {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {"Right", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {"Up", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},    {"Down", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};

} // namespace

SkyRenderer::~SkyRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyRenderer::Init() {
    // Most of the day the sky rests on one set: a pixel then reads one texture, not two.
    const std::string crossFade = std::string(kCrossFade) + kFragment;
    if (!program_.Build("sky", kVertex, crossFade.c_str()) ||
        !single_.Build("sky of one set", kVertex, kFragment))
        return false;
    std::vector<float> data;
    for (const Side& s : kSides) {
        // Maps u and v from 0..1 to -1..1 across the side: on Front, (0, 0) becomes (-1, -1, 1)
        // and (1, 0) becomes (1, -1, 1).
        auto corner = [&](float u, float v) {
            const Vector3 p = s.normal + s.right * (u * 2 - 1) + s.up * (v * 2 - 1);
            data.insert(data.end(), {p.x, p.y, p.z, u, v});
        };
        // Two triangles of six vertices in all, in the order of kSides, so Draw finds side i at
        // vertex i * 6.
        corner(0, 0), corner(0, 1), corner(1, 1);
        corner(0, 0), corner(1, 1), corner(1, 0);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    return true;
}

void SkyRenderer::Draw(const RenderView& view, const Material& sky) {
    // The sky turns with the view but never moves with it; "_Rotation" turns it about the vertical.
    Matrix4x4 rotation = view.view;
    // These three hold the translation of the column-major matrix; without them the box stays
    // centred on the camera.
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0;
    const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0, sky.GetFloat("_Rotation"), 0));
    const Matrix4x4 m = view.proj * rotation * turn;

    // A blend of 0.3 mixes both sets, 0 shows the first alone and 1 the second alone. Clamping
    // first makes values outside the range rest at the nearer end.
    const float blend = std::clamp(sky.GetFloat("_Blend"), 0.0f, 1.0f);
    const bool crossFade = blend > 0 && blend < 1;
    const int firstSet = blend >= 1 ? 1 : 0; // the set a resting sky shows
    GlProgram& program = crossFade ? program_ : single_;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjNoMove"), 1, GL_FALSE, m.m);
    const Color tint = sky.HasProperty("_Tint") ? sky.GetColor("_Tint") : Color::white();
    glUniform4f(program.Uniform("uTint"), tint.r, tint.g, tint.b, tint.a);
    glUniform1i(program.Uniform("uTex1"), 0);
    if (crossFade) {
        glUniform1f(program.Uniform("uBlend"), blend);
        glUniform1i(program.Uniform("uTex2"), 1);
    }

    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // The sky's depth of 1 equals that of a buffer cleared to 1, so a strict less-than test would
    // reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    for (int i = 0; i < 6; ++i) {
        for (int unit = 0; unit < (crossFade ? 2 : 1); ++unit) {
            // While fading, firstSet is 0 and units 0 and 1 read sets 0 and 1; at a blend of 1,
            // unit 0 reads set 1. Set 1 of the first side is thus "_FrontTex2".
            const int set = firstSet + unit;
            const std::string property = std::string("_") + kSides[i].name + "Tex" + char('1' + set);
            const std::shared_ptr<Texture2D> t = sky.GetTexture(property);
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, t ? textures_.Get(t) : textures_.Solid(Color32(128, 128, 128, 255)));
            // Clamped, or the sides' edges would bleed into each other.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glDrawArrays(GL_TRIANGLES, i * 6, 6);
    }
    glActiveTexture(GL_TEXTURE0);
    // Depth writes go back on because the mask also governs later draws and depth clears.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

} // namespace dv
