/*
 * Scatters grass around the camera and draws it in a single indexed call. For each frame Draw
 * walks the terrain's grid cells within reach, takes a tuft's place and looks from Hash, drops
 * those off the terrain, too far away or out of view, and writes eight corners for each one kept
 * into corners_. The corners are uploaded anew on each drawing call, while the index buffer is
 * kept and refilled just when more tufts are needed than it holds. Init must have succeeded before
 * the first Draw, and both need a current GL context.
 */
#include "engine/frontend/GrassRenderer.h"

#include "engine/core/Transform.h"
#include "engine/frontend/RenderView.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {

// Two crossed quads per tuft, eight corners: each corner carries its tuft's root, size and turn,
// and its number (0 to 7) in the shape's last value. One plain indexed draw: Mesa's software
// renderer runs its whole vertex pipeline once for each instance of an instanced draw, which cost
// it thousands of instructions a tuft.
const char* kVertex = R"(
layout(location = 0) in vec4 iRoot;  // xyz, height
layout(location = 1) in vec4 iShape; // turn (radians), shade, fade, corner
uniform mat4 uViewProj;
uniform mat4 uView;
out vec2 vUv;
out float vShade;
out vec3 vLight;
out float vFog;
void main() {
    int corner = int(iShape.w);
    int quad = corner / 4;
    int k = corner % 4;
    vec2 c = vec2(k == 1 || k == 2 ? 1.0 : 0.0, k >= 2 ? 1.0 : 0.0);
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

// Init puts the shared lighting and fog text in front of this, which is where uFogColor comes
// from. In each quarter of the width, blade is 0 in the middle and 1 at the edges. At the foot
// (vUv.y 0) pixels up to 0.7 stay; halfway up, up to 0.35; at the top the wedge has narrowed to
// nothing.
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

// Mixes the cell and a salt into a number from 0 to 1, both ends included. Unsigned arithmetic
// wraps, so negative or large inputs are well defined. The 24 bits kept are as many as a float
// holds exactly. Draw uses a different salt for each property of a tuft, so its place, height,
// turn and shade don't move together; changing a salt rearranges the meadow.
float Hash(int x, int z, int salt) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(z) * 19349663u ^ uint32_t(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFFFFFFu) / float(0xFFFFFF);
}

} // namespace

// Deleting GL names needs the context they were made in to be current still.
GrassRenderer::~GrassRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// False when the shader does not build; no buffers or vertex array have been made by then, so the
// destructor has nothing of them to free.
bool GrassRenderer::Init() {
    const std::string shared = std::string(RenderView::LightingGlsl()) + RenderView::FogGlsl();
    const std::string fragment = shared + kFragmentBody;
    const std::string vertex = shared + kVertex;
    if (!program_.Build("grass", vertex.c_str(), fragment.c_str())) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    return true;
}

// Needs a successful Init. When there is nothing to draw it returns 0 before touching any GL
// state; otherwise it leaves its program and vertex buffer bound and face culling switched on.
int GrassRenderer::Draw(const RenderView& view, const Terrain& terrain) {
    const std::shared_ptr<TerrainData> data = terrain.GetData();
    if (!data || terrain.detailColor.a <= 0 || terrain.detailObjectDensity <= 0) return 0;
    // For example, a detailObjectDistance of 60 with a bias of 1 gives a reach of 30, unless the
    // far plane is nearer.
    const float reach =
        std::min(terrain.detailObjectDistance * QualitySettings::LodBias() * 0.5f, view.farClip);
    if (reach <= 1) return 0;
    const float density = std::min(terrain.detailObjectDensity, 1.0f);
    // Tufts per area fall with the square of the spacing, hence the root: a density of 0.25
    // doubles the spacing and leaves a quarter of the tufts. The early return above keeps the
    // density over zero here.
    const float spacing = std::max(terrain.detailSpacing, 0.2f) / std::sqrt(density);

    const Transform& t = terrain.GetTransform();
    const Vector3 size = data->Size();
    // The grid belongs to the terrain, so reach and cells are measured in its own space and the
    // result is turned into world space per tuft.
    const Vector3 local = t.InverseTransformPoint(view.cameraPosition);
    // Cells are clamped to the terrain. With the camera beyond an edge by more than the reach, the
    // last cell lies before the first and the loops do not run.
    const int x0 = std::max(0, int(std::floor((local.x - reach) / spacing)));
    const int z0 = std::max(0, int(std::floor((local.z - reach) / spacing)));
    const int x1 = std::min(int(size.x / spacing), int(std::ceil((local.x + reach) / spacing)));
    const int z1 = std::min(int(size.z / spacing), int(std::ceil((local.z + reach) / spacing)));

    corners_.clear();
    int count = 0;
    // The cap bounds the buffer: 40000 tufts of 8 corners with 8 floats are 2,560,000 floats.
    for (int gz = z0; gz <= z1 && count < MaxTufts; ++gz)
        for (int gx = x0; gx <= x1 && count < MaxTufts; ++gx) {
            const float lx = (float(gx) + Hash(gx, gz, 1)) * spacing,
                        lz = (float(gz) + Hash(gx, gz, 2)) * spacing;
            // The last cell may straddle the terrain's edge, and the jitter can carry its tuft
            // past it, where there is no ground.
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
            const float turn = Hash(gx, gz, 4) * 6.2832f, shade = 0.75f + 0.25f * Hash(gx, gz, 5);
            for (int corner = 0; corner < 8; ++corner)
                corners_.insert(corners_.end(),
                                {world.x, world.y, world.z, height, turn, shade, fade, float(corner)});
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
    // Replacing the whole store lets the driver give out fresh memory instead of waiting for a
    // previous draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners_.size() * sizeof(float)), corners_.data(),
                 GL_STREAM_DRAW);
    for (GLuint i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(i);
        // Records the buffer bound to GL_ARRAY_BUFFER at this moment, so vbo_ must be bound above.
        // A corner is 32 bytes: iRoot at offset 0, iShape at 16.
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(i * 4 * sizeof(float)));
    }
    if (count > indexedTufts_) { // the same two quads for every tuft; grown, never shrunk
        std::vector<uint32_t> indices;
        indices.reserve(size_t(count) * 12);
        for (uint32_t tuft = 0; tuft < uint32_t(count); ++tuft)
            for (uint32_t quad = 0; quad < 2; ++quad) {
                // First corner of the quad: tuft 3, quad 1 gives 28 and the triangles 28 29 30 and
                // 28 30 31. The vertex shader numbers corners around the quad from bottom left, so
                // this order must match it.
                const uint32_t b = tuft * 8 + quad * 4;
                indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_); // the vertex array keeps it
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        indexedTufts_ = count;
    }
    // Blades are seen from both sides, and either side of a quad may face the camera.
    glDisable(GL_CULL_FACE);
    // The index buffer may hold more tufts than this frame has; the count limits the draw to the
    // corners just uploaded.
    glDrawElements(GL_TRIANGLES, GLsizei(count) * 12, GL_UNSIGNED_INT, nullptr);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return count;
}

} // namespace dv
