#include "engine/frontend/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Lightmaps.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>

namespace dv {

namespace {

// One source for every kind of surface; each kind is its own program, built with the defines of
// what it needs (SKINNED, LIT, LIGHTMAP, POINT_LIGHTS), so that a pixel does only its own work:
// on Mesa's software renderer, where shading the pixels is most of a frame, a branch on a uniform
// still pays for both sides, and every value passed to the pixels is interpolated at each of them.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iLightmapST;
uniform mat4 uViewProj;
uniform vec4 uViewDepth; // the view matrix's depth row
uniform vec4 uMainST;
#ifdef SKINNED
layout(location = 9) in vec4 aJoints;
layout(location = 10) in vec4 aWeights;
uniform mat4 uBones[MAX_BONES];
#endif
out vec2 vUv;
out float vFog;
#ifdef LIGHTMAP
out vec2 vUv2;
#elif defined(LIT)
out vec3 vSunAndSky;
#endif
#ifdef POINT_LIGHTS
out vec3 vWorldPos;
out vec3 vNormal;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
#ifdef SKINNED
    mat4 skin = aWeights.x * uBones[int(aJoints.x)] + aWeights.y * uBones[int(aJoints.y)] +
                aWeights.z * uBones[int(aJoints.z)] + aWeights.w * uBones[int(aJoints.w)];
    vec3 pos = (skin * vec4(aPos, 1.0)).xyz;
    vec3 normal = mat3(skin) * aNormal;
#else
    vec3 pos = aPos;
    vec3 normal = aNormal;
#endif
    vec4 world = model * vec4(pos, 1.0);
    // Normals of a scaled object: rotate, and divide by the scale squared (no inverse per vertex;
    // Mesa runs vertex shaders on one thread).
    vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 worldNormal = normalize(mat3(model) * (normal / max(scale2, vec3(1e-12))));
    vUv = aUv * uMainST.xy + uMainST.zw;
    // The sun, the sky and the fog change slowly over a low-poly surface: worked out at the
    // corners and blended, so that a pixel only samples and mixes.
    vFog = FogFactor(dot(uViewDepth, world));
#ifdef LIGHTMAP
    vUv2 = aUv2 * iLightmapST.xy + iLightmapST.zw;
#elif defined(LIT)
    vSunAndSky = SunAndSky(worldNormal);
#endif
#ifdef POINT_LIGHTS
    vWorldPos = world.xyz;
    vNormal = worldNormal;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kFragmentBody = R"(
uniform sampler2D uMainTex;
uniform vec4 uColor;
in vec2 vUv;
in float vFog;
#ifdef LIGHTMAP
uniform sampler2D uLightmap;
in vec2 vUv2;
#elif defined(LIT)
in vec3 vSunAndSky;
#endif
#ifdef POINT_LIGHTS
in vec3 vWorldPos;
in vec3 vNormal;
uniform float uPointInvRange[4];
// The torches near the view, as many as there are (a loop of known length, unrolled), with one
// inverse square root each and no division: per pixel this was a third of a frame in the cave.
vec3 NearLights(vec3 p, vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 d = uPointPos[i] - p;
        float inv = inversesqrt(max(dot(d, d), 1e-8));
        float fade = clamp(1.0 - dot(d, d) * inv * uPointInvRange[i], 0.0, 1.0);
        sum += uPointColor[i] * (fade * fade * max(dot(n, d) * inv, 0.0));
    }
    return sum;
}
#endif
out vec4 outColor;
void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor;
    vec3 color = albedo.rgb;
#ifdef LIT
    // A lightmap holds the baked sun and sky; only moving lights (a torch) are added to it,
    // per pixel, since they fall off within a few units.
#ifdef LIGHTMAP
    vec3 light = texture(uLightmap, vUv2).rgb;
#else
    vec3 light = vSunAndSky;
#endif
#ifdef POINT_LIGHTS
    light += NearLights(vWorldPos, normalize(vNormal));
#endif
    color *= light;
#endif
    outColor = vec4(mix(uFogColor, color, vFog), albedo.a);
}
)";

/// A local box under a model matrix, as the axis-aligned box around it.
Bounds WorldBounds(const Matrix4x4& m, const Bounds& local) {
    Bounds b;
    b.center = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    for (int row = 0; row < 3; ++row)
        b.extents[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    return b;
}

void SetMatrix(GlProgram& p, const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, m.m);
}

} // namespace

SceneRenderer::SceneRenderer(GlTextureCache& textures, GlyphAtlas& glyphs)
    : textures_(textures), sky_(textures), grass_(), outline_(), text_(glyphs) {}

bool SceneRenderer::Init() {
    // The plainest surface of each kind is built now, so that a driver that refuses the shaders
    // is known at once; the others when first drawn.
    ready_ = Program(0) && Program(kSkinned) && Program(kLit) && sky_.Init() && grass_.Init() &&
             outline_.Init() && text_.Init();
    glGenBuffers(1, &instanceVbo_);
    return ready_;
}

GlProgram* SceneRenderer::Program(unsigned kind) {
    kind &= kKinds - 1;
    if (!(kind & kPointLights)) kind &= ~(3u << kLightCountShift);
    if (!(kind & kLit)) kind &= kSkinned; // an unlit surface takes no light of any kind
    std::unique_ptr<GlProgram>& slot = programs_[kind];
    if (slot) return slot->Valid() ? slot.get() : nullptr;
    std::string defines;
    if (kind & kSkinned)
        defines += "#define SKINNED\n#define MAX_BONES " + std::to_string(SkinnedModel::kMaxBones) + "\n";
    if (kind & kLit) defines += "#define LIT\n";
    if (kind & kLightmap) defines += "#define LIGHTMAP\n";
    if (kind & kPointLights)
        defines += "#define POINT_LIGHTS\n#define POINT_COUNT " +
                   std::to_string(((kind >> kLightCountShift) & 3) + 1) + "\n";
    const std::string shared = defines + RenderView::LightingGlsl() + RenderView::FogGlsl();
    const std::string vertex = shared + kVertex, fragment = shared + kFragmentBody;
    slot = std::make_unique<GlProgram>();
    // A refused program is kept, so that it is logged once and not built again every draw.
    const std::string name =
        std::string(kind & kSkinned ? "skinned mesh" : "mesh") + " (kind " + std::to_string(kind) + ")";
    if (!slot->Build(name, vertex.c_str(), fragment.c_str())) return nullptr;
    return slot.get();
}

void SceneRenderer::CollectGarbage() {
    meshes_.Collect();
    textures_.Collect();
    for (auto it = poses_.begin(); it != poses_.end();) {
        if (frame_ - it->second.seen > 120)
            it = poses_.erase(it);
        else
            ++it;
    }
}

const Matrix4x4& SceneRenderer::ModelOf(Renderer& r) {
    // A transform's version moves with any change along its parent chain, so poses of objects
    // that stand still are not recomputed.
    Transform& t = r.GetTransform();
    Pose& pose = poses_[Handle<Renderer>(&r).Key()];
    const uint64_t version = t.Version();
    if (pose.version != version || pose.seen == 0) {
        pose.model = t.LocalToWorldMatrix();
        pose.version = version;
    }
    pose.seen = frame_;
    return pose.model;
}

void SceneRenderer::Collect() {
    items_.clear();
    if (!Engine::HasCurrent()) return;
    for (Renderer* r : Engine::Current().ActiveScene().FindObjectsOfType<Renderer>()) {
        if (!r->IsActiveAndEnabled()) continue;
        Item item{r, nullptr, nullptr, nullptr, {}, {}, nullptr, 0, nullptr};
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            item.mesh = mr->GetMesh();
            if (!item.mesh) continue;
        } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            item.mesh = skinned->GetMesh();
            if (!item.mesh) continue;
            item.skinned = skinned;
        } else if (auto* terrain = dynamic_cast<Terrain*>(r)) {
            // The ground goes in pieces, so that those behind the camera or past its reach are
            // culled like any other object instead of being shaded and clipped vertex by vertex.
            item.material = r->SharedMaterial().get();
            item.model = &ModelOf(*r);
            for (const Terrain::Chunk& chunk : terrain->GetChunks()) {
                Item piece = item;
                piece.mesh = chunk.mesh;
                piece.chunk = &chunk;
                const dv::Bounds b = WorldBounds(*piece.model, chunk.localBounds);
                piece.center = b.center;
                piece.extents = b.extents;
                items_.push_back(std::move(piece));
            }
            continue;
        } else if (!dynamic_cast<TextMesh*>(r)) {
            continue; // a kind this front end does not know how to draw
        }
        item.model = &ModelOf(*r);
        // From the kept pose: Renderer::Bounds would work the matrix out again for every renderer.
        const Bounds b = WorldBounds(*item.model, r->LocalBounds());
        item.center = b.center;
        item.extents = b.extents;
        const size_t parts = item.mesh ? item.mesh->SubMeshCount() : 1;
        for (size_t part = 0; part < parts; ++part) {
            item.subMesh = uint32_t(part);
            item.material = r->SharedMaterialAt(part).get();
            items_.push_back(item);
        }
    }
}

void SceneRenderer::Render(int width, int height) {
    ++frame_;
    stats_ = {};
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!ready_ || !Engine::HasCurrent()) return;
    Collect();
    for (Camera* camera : Camera::AllCameras())
        RenderCamera(*camera, width, height);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    if (frame_ % 300 == 0) CollectGarbage();
}

void SceneRenderer::RenderCamera(Camera& camera, int width, int height) {
    ++stats_.cameras;
    // The camera's rect in framebuffer pixels (its own PixelRect uses Screen, which is this size).
    const Rect r = camera.PixelRect();
    const int x = int(r.x + 0.5f), y = int(r.y + 0.5f);
    const int w = std::max(1, std::min(width - x, int(r.width + 0.5f)));
    const int h = std::max(1, std::min(height - y, int(r.height + 0.5f)));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    const RenderView view = RenderView::For(camera, w, h);
    std::shared_ptr<Material> skyMaterial;
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        if (const Skybox* own = camera.GetComponent<Skybox>(); own && own->Enabled())
            skyMaterial = own->GetMaterial();
        else
            skyMaterial = RenderSettings::Skybox();
    }
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    // Cull, then split by pass.
    std::vector<Drawn> opaque;
    std::vector<const Item*> transparent;
    std::vector<const Item*> skinned;
    std::vector<TextMesh*> texts;
    for (const Item& item : items_) {
        const int layer = item.renderer->GetGameObject().Layer();
        if (!(view.cullingMask & (1u << uint32_t(layer & 31)))) continue;
        if (!view.IntersectsFrustum(item.center, item.extents)) continue;
        ++stats_.renderers;
        if (auto* text = dynamic_cast<TextMesh*>(item.renderer))
            texts.push_back(text);
        else if (item.material && item.material->IsTransparent())
            transparent.push_back(&item);
        else if (item.skinned)
            skinned.push_back(&item);
        else
            opaque.push_back({&item, DetailFor(view, item)});
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // our front faces turn clockwise on screen
    glDisable(GL_BLEND);
    DrawOpaque(view, opaque);
    for (const Item* item : skinned)
        DrawSkinned(view, *item);

    const Terrain* grassDrawn = nullptr; // a terrain's pieces follow each other in the list
    for (const Item& item : items_)
        if (auto* terrain = dynamic_cast<Terrain*>(item.renderer); terrain && terrain != grassDrawn) {
            grassDrawn = terrain;
            if (view.cullingMask & (1u << uint32_t(item.renderer->GetGameObject().Layer() & 31)))
                stats_.grassTufts += grass_.Draw(view, *terrain);
        }

    // The sky after everything solid: it lies on the far plane, so only the pixels nothing covers
    // are shaded. Drawn first, every pixel of it was shaded and most were then painted over.
    if (skyMaterial && skyMaterial->Shader() == MaterialShader::Skybox) {
        sky_.Draw(view, *skyMaterial);
        ++stats_.drawCalls;
        glEnable(GL_CULL_FACE);
    }

    // Outlines of highlighted objects, over everything drawn so far.
    if (Engine::HasCurrent()) {
        for (Outline* o : Engine::Current().ActiveScene().FindObjectsOfType<Outline>()) {
            if (!o->Enabled() || o->outlineWidth <= 0) continue;
            std::vector<OutlineRenderer::Shape> shapes;
            for (Renderer* r : o->GetGameObject().GetComponentsInChildren<Renderer>()) {
                if (!r->IsActiveAndEnabled()) continue;
                std::shared_ptr<Mesh> mesh;
                SkinnedMeshRenderer* skinned = nullptr;
                if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
                    mesh = mr->GetMesh();
                } else if ((skinned = dynamic_cast<SkinnedMeshRenderer*>(r))) {
                    mesh = skinned->GetMesh();
                } else if (auto* t = dynamic_cast<Terrain*>(r)) {
                    mesh = t->GetMesh();
                }
                const GlMesh* gpu = meshes_.Get(mesh);
                if (!gpu) continue;
                OutlineRenderer::Shape shape{gpu, ModelOf(*r), mesh->LocalBounds().center, {}};
                if (skinned) skinned->ComputeSkinMatrices(shape.bones);
                shapes.push_back(std::move(shape));
            }
            if (!shapes.empty()) {
                outline_.Draw(view, shapes, o->outlineColor, o->outlineWidth);
                stats_.drawCalls += int(shapes.size()) * 2;
            }
        }
    }

    // Transparent surfaces and texts, far to near.
    struct Far {
        float depth;
        const Item* item;
        TextMesh* text;
    };
    std::vector<Far> order;
    auto depthOf = [&](const Vector3& p) {
        return Vector3::Dot(p - view.cameraPosition, view.cameraForward);
    };
    for (const Item* item : transparent)
        order.push_back({depthOf(item->center), item, nullptr});
    for (TextMesh* t : texts)
        order.push_back({depthOf(t->GetTransform().Position()), nullptr, t});
    std::stable_sort(order.begin(), order.end(),
                     [](const Far& a, const Far& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Far& f : order) {
        if (f.item) {
            DrawSingle(view, *f.item);
        } else {
            text_.Draw(view, *f.text, ModelOf(*f.text));
        }
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool SceneRenderer::BindMaterial(const RenderView& view, const Material& m, int lightmapIndex, bool skinned) {
    const std::shared_ptr<Texture2D> lightmap = Lightmaps::Get(lightmapIndex);
    unsigned kind = skinned ? kSkinned : 0;
    if (m.Shader() == MaterialShader::Lit) {
        kind |= kLit;
        if (lightmap) kind |= kLightmap;
        if (view.pointCount > 0) kind |= kPointLights | (unsigned(view.pointCount - 1) << kLightCountShift);
    }
    GlProgram* found = Program(kind);
    if (!found) return false;
    GlProgram& program = *found;
    program.Use();
    SetMatrix(program, "uViewProj", view.viewProj);
    const Vector4 depthRow = view.view.GetRow(2);
    glUniform4f(program.Uniform("uViewDepth"), depthRow.x, depthRow.y, depthRow.z, depthRow.w);
    view.ApplyLightingAndFog(program);
    const Color c = m.GetMainColor();
    glUniform4f(program.Uniform("uColor"), c.r, c.g, c.b, c.a);
    const Vector2 scale = m.GetTextureScale("_MainTex"), offset = m.GetTextureOffset("_MainTex");
    glUniform4f(program.Uniform("uMainST"), scale.x, scale.y, offset.x, offset.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.MainTexture()));
    glUniform1i(program.Uniform("uMainTex"), 0);
    if (kind & kLightmap) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(lightmap));
        glUniform1i(program.Uniform("uLightmap"), 1);
        glActiveTexture(GL_TEXTURE0);
    }
    if (skinned) skinning_ = &program;
    return true;
}

void SceneRenderer::UploadInstances(const Instance* first, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = std::max<size_t>(count, 1) * sizeof(Instance);
    // Fresh storage every upload, so the driver need not wait for draws still reading the old one.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(Instance)), first);
}

void SceneRenderer::DrawInstances(const GlMesh& mesh, const SubMesh& part, size_t firstInstance,
                                  size_t count) {
    if (part.indexCount == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // GL 3.3 has no base instance, so the per-instance attributes start at the batch's offset.
    const size_t base = firstInstance * sizeof(Instance);
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + size_t(i) * 4 * sizeof(float)));
        glVertexAttribDivisor(4 + i, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(part.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(size_t(part.indexStart) * sizeof(uint32_t)),
                            GLsizei(count));
    ++stats_.drawCalls;
    stats_.triangles += int64_t(part.indexCount / 3) * int64_t(count);
}

std::shared_ptr<Mesh> SceneRenderer::DetailFor(const RenderView& view, const Item& item) const {
    if (item.chunk) {
        // Ground far off is drawn from its coarse pieces: past this distance a cell of the fine
        // grid is a few pixels, and most of its triangles only cost the driver setting them up.
        const Vector3 d = item.center - view.cameraPosition;
        const Vector3 out(std::max(std::fabs(d.x) - item.extents.x, 0.0f),
                          std::max(std::fabs(d.y) - item.extents.y, 0.0f),
                          std::max(std::fabs(d.z) - item.extents.z, 0.0f));
        const float reach = kCoarseGroundDistance * QualitySettings::LodBias() / 2.0f;
        const float distance = out.Magnitude();
        for (int level = Terrain::coarseLevels; level > 0; --level)
            if (distance > reach * float(level) && item.chunk->coarse[size_t(level - 1)])
                return item.chunk->coarse[size_t(level - 1)];
        return item.mesh;
    }
    // A shared shape that covers few pixels is drawn from its coarse mesh; the level-of-detail
    // bias moves the switch (2 is neutral, lower switches earlier).
    std::shared_ptr<Mesh> low = PrimitiveMeshes::LowDetailOf(*item.mesh);
    if (!low || item.mesh->SubMeshCount() > 1) return item.mesh;
    const float depth = Vector3::Dot(item.center - view.cameraPosition, view.cameraForward);
    const float radius = item.extents.Magnitude();
    if (depth <= radius) return item.mesh;
    const float pixels = radius / depth * view.proj(1, 1) * float(view.viewportHeight);
    return pixels < 40.0f * 2.0f / QualitySettings::LodBias() ? low : item.mesh;
}

void SceneRenderer::DrawOpaque(const RenderView& view, const std::vector<Drawn>& items) {
    // One batch per material, mesh and lightmap: sorted so that equal keys sit together, all the
    // instances uploaded at once, then one instanced draw per batch. Near to far, within a batch
    // and from batch to batch (by its nearest instance), so that hidden pixels fail the depth test
    // before they are shaded: on a software renderer shading the pixels is most of a frame.
    static const Material fallback(MaterialShader::Lit, "Default");
    auto materialOf = [](const Drawn& d) -> const Material* {
        return d.item->material ? d.item->material : &fallback;
    };
    auto key = [&](const Drawn& d) {
        return std::make_tuple(materialOf(d)->Id(), d.mesh->Id(), d.item->subMesh,
                               d.item->renderer->lightmapIndex);
    };
    // Whatever the camera stands within (the ground, a cave's vault) goes last: it spans the view,
    // and most of what stands on it is in front of it.
    auto depthOf = [&](const Drawn& d) {
        const Vector3 toCenter = d.item->center - view.cameraPosition;
        if (toCenter.SqrMagnitude() < d.item->extents.SqrMagnitude())
            return std::numeric_limits<float>::max();
        return Vector3::Dot(toCenter, view.cameraForward);
    };
    std::vector<std::pair<float, Drawn>> sorted;
    sorted.reserve(items.size());
    for (const Drawn& d : items)
        sorted.emplace_back(depthOf(d), d);
    std::sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
        const auto ka = key(a.second), kb = key(b.second);
        return ka != kb ? ka < kb : a.first < b.first;
    });
    struct Batch {
        const Drawn* head;
        size_t first, count;
        float nearest;
    };
    std::vector<Batch> batches;
    instances_.clear();
    for (const auto& [depth, d] : sorted) {
        if (batches.empty() || key(*batches.back().head) != key(d))
            batches.push_back({&d, instances_.size(), 0, depth});
        Instance inst;
        std::memcpy(inst.model, d.item->model->m, sizeof inst.model);
        const Vector4& st = d.item->renderer->lightmapScaleOffset;
        inst.lightmap[0] = st.x, inst.lightmap[1] = st.y, inst.lightmap[2] = st.z, inst.lightmap[3] = st.w;
        instances_.push_back(inst);
        ++batches.back().count;
    }
    if (instances_.empty()) return;
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    UploadInstances(instances_.data(), instances_.size());
    const Material* bound = nullptr;
    int boundLightmap = -2;
    for (const Batch& b : batches) {
        const GlMesh* gpu = meshes_.Get(b.head->mesh);
        if (!gpu) continue;
        const Material* m = materialOf(*b.head);
        const int lightmap = b.head->item->renderer->lightmapIndex;
        if (bound != m || boundLightmap != lightmap) {
            if (!BindMaterial(view, *m, lightmap, false)) continue;
            bound = m;
            boundLightmap = lightmap;
        }
        DrawInstances(*gpu, b.head->mesh->GetSubMesh(b.head->item->subMesh), b.first, b.count);
    }
}

void SceneRenderer::DrawOne(const GlMesh& gpu, const Item& item) {
    Instance inst;
    std::memcpy(inst.model, item.model->m, sizeof inst.model);
    const Vector4& st = item.renderer->lightmapScaleOffset;
    inst.lightmap[0] = st.x, inst.lightmap[1] = st.y, inst.lightmap[2] = st.z, inst.lightmap[3] = st.w;
    UploadInstances(&inst, 1);
    DrawInstances(gpu, item.mesh->GetSubMesh(item.subMesh), 0, 1);
}

void SceneRenderer::DrawSkinned(const RenderView& view, const Item& item) {
    const GlMesh* gpu = meshes_.Get(item.mesh);
    if (!gpu) return;
    static const Material fallback(MaterialShader::Lit, "Default");
    if (!BindMaterial(view, item.material ? *item.material : fallback, item.renderer->lightmapIndex, true))
        return;
    item.skinned->ComputeSkinMatrices(skin_);
    const size_t bones = std::min(skin_.size(), size_t(SkinnedModel::kMaxBones));
    if (bones > 0) glUniformMatrix4fv(skinning_->Uniform("uBones[0]"), GLsizei(bones), GL_FALSE, skin_[0].m);
    DrawOne(*gpu, item);
}

void SceneRenderer::DrawSingle(const RenderView& view, const Item& item) {
    const GlMesh* gpu = meshes_.Get(item.mesh);
    if (!gpu || !item.material) return;
    if (BindMaterial(view, *item.material, item.renderer->lightmapIndex, false)) DrawOne(*gpu, item);
}

} // namespace dv
