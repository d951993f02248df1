#include "engine/frontend/GrassRenderer.h"

#include "engine/core/Transform.h"
#include "engine/frontend/RenderView.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {

// Two crossed quads per tuft, made from the vertex number; the instance gives the root, the size
// and the turn.
const char* kVertex = R"(
layout(location = 0) in vec4 iRoot;  // xyz, height
layout(location = 1) in vec4 iShape; // turn (radians), shade, fade, unused
uniform mat4 uViewProj;
uniform mat4 uView;
out vec2 vUv;
out float vShade;
out vec3 vLight;
out float vFog;
void main() {
    int quad = gl_VertexID / 6;
    int corner = gl_VertexID % 6;
    vec2 c = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : 0.0,
                  corner == 2 || corner == 4 || corner == 5 ? 1.0 : 0.0);
    float angle = iShape.x + float(quad) * 1.5708;
    vec3 across = vec3(cos(angle), 0.0, sin(angle));
    float h = iRoot.w * iShape.z;
    vec3 p = iRoot.xyz + across * (c.x - 0.5) * h * 1.4 + vec3(0.0, c.y * h, 0.0);
    vUv = c;
    vShade = iShape.y;
    // A tuft is a few pixels tall: its light and fog are those of its corners.
    vLight = Lighting(p, vec3(0.0, 1.0, 0.0));
    vFog = FogFactor((uView * vec4(p, 1.0)).z);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kFragmentBody = R"(
uniform vec4 uColor;
in vec2 vUv;
in float vShade;
in vec3 vLight;
in float vFog;
out vec4 outColor;
void main() {
    // Four blades: thin wedges narrowing to the top.
    float blade = abs(fract(vUv.x * 4.0) - 0.5) * 2.0;
    if (blade > (1.0 - vUv.y) * 0.7) discard;
    vec3 base = uColor.rgb * mix(0.55, 1.0, vUv.y) * vShade;
    outColor = vec4(mix(uFogColor, base * vLight, vFog), 1.0);
}
)";

float Hash(int x, int z, int salt) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(z) * 19349663u ^ uint32_t(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFFFFFFu) / float(0xFFFFFF);
}

} // namespace

GrassRenderer::~GrassRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GrassRenderer::Init() {
    const std::string shared = std::string(RenderView::LightingGlsl()) + RenderView::FogGlsl();
    const std::string fragment = shared + kFragmentBody;
    const std::string vertex = shared + kVertex;
    if (!program_.Build("grass", vertex.c_str(), fragment.c_str())) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    return true;
}

int GrassRenderer::Draw(const RenderView& view, const Terrain& terrain) {
    const std::shared_ptr<TerrainData> data = terrain.GetData();
    if (!data || terrain.detailColor.a <= 0 || terrain.detailObjectDensity <= 0) return 0;
    const float reach =
        std::min(terrain.detailObjectDistance * QualitySettings::LodBias() * 0.5f, view.farClip);
    if (reach <= 1) return 0;
    const float density = std::min(terrain.detailObjectDensity, 1.0f);
    const float spacing = std::max(terrain.detailSpacing, 0.2f) / std::sqrt(density);

    const Transform& t = terrain.GetTransform();
    const Vector3 size = data->Size();
    const Vector3 local = t.InverseTransformPoint(view.cameraPosition);
    const int x0 = std::max(0, int(std::floor((local.x - reach) / spacing)));
    const int z0 = std::max(0, int(std::floor((local.z - reach) / spacing)));
    const int x1 = std::min(int(size.x / spacing), int(std::ceil((local.x + reach) / spacing)));
    const int z1 = std::min(int(size.z / spacing), int(std::ceil((local.z + reach) / spacing)));

    instances_.clear();
    int count = 0;
    for (int gz = z0; gz <= z1 && count < MaxTufts; ++gz)
        for (int gx = x0; gx <= x1 && count < MaxTufts; ++gx) {
            const float lx = (float(gx) + Hash(gx, gz, 1)) * spacing,
                        lz = (float(gz) + Hash(gx, gz, 2)) * spacing;
            if (lx > size.x || lz > size.z) continue;
            const float dx = lx - local.x, dz = lz - local.z;
            const float distance = std::sqrt(dx * dx + dz * dz);
            if (distance > reach) continue;
            const Vector3 world = t.TransformPoint({lx, data->SampleLocal(lx, lz), lz});
            const float height = 0.25f + 0.3f * Hash(gx, gz, 3);
            if (!view.IntersectsFrustum(world + Vector3(0, height * 0.5f, 0), {height, height, height}))
                continue;
            // Tufts shrink into the ground over the last fifth of the reach instead of popping.
            const float fade = std::clamp((reach - distance) / (reach * 0.2f), 0.0f, 1.0f);
            instances_.insert(instances_.end(), {world.x, world.y, world.z, height, Hash(gx, gz, 4) * 6.2832f,
                                                 0.75f + 0.25f * Hash(gx, gz, 5), fade, 0});
            ++count;
        }
    if (count == 0) return 0;

    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, view.viewProj.m);
    glUniformMatrix4fv(program_.Uniform("uView"), 1, GL_FALSE, view.view.m);
    view.ApplyLightingAndFog(program_);
    const Color& c = terrain.detailColor;
    glUniform4f(program_.Uniform("uColor"), c.r, c.g, c.b, 1);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(float)), instances_.data(),
                 GL_STREAM_DRAW);
    for (GLuint i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(i * 4 * sizeof(float)));
        glVertexAttribDivisor(i, 1);
    }
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 12, count);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return count;
}

} // namespace dv
