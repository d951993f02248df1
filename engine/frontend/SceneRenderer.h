// Draws the 3D view of the current scene for every camera: opaque surfaces batched by mesh,
// sub-mesh and material (one instanced draw per batch, near to far; a sub-mesh is drawn with the
// renderer's material of its number), skinned figures (one draw each, bent on the GPU by their
// bone matrices), terrain grass, the sky where nothing covers it, outlines of highlighted objects,
// then transparent surfaces and 3D text far to near. Each kind of surface (lit or not, with a
// lightmap, with point lights, skinned) has a program of its own. Reads the render state of
// engine/render and never changes it.
#pragma once

#include "engine/frontend/GlMeshCache.h"
#include "engine/frontend/GlProgram.h"
#include "engine/frontend/GlTextureCache.h"
#include "engine/frontend/GrassRenderer.h"
#include "engine/frontend/OutlineRenderer.h"
#include "engine/frontend/RenderView.h"
#include "engine/frontend/SkyRenderer.h"
#include "engine/frontend/TextMeshRenderer.h"
#include "engine/render/Terrain.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dv {

class Camera;
class GlyphAtlas;
class Material;
class Renderer;
class SkinnedMeshRenderer;

class SceneRenderer {
public:
    struct Stats {
        int cameras = 0;
        int renderers = 0; ///< drawn after culling
        int drawCalls = 0;
        int64_t triangles = 0; ///< in the meshes drawn (not the grass, sky or text)
        int grassTufts = 0;
    };

    SceneRenderer(GlTextureCache& textures, GlyphAtlas& glyphs);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds the shaders; false (logged) when the GL driver refuses them.
    bool Init();
    /// Draws every camera into the bound framebuffer of `width` x `height` pixels. Without any
    /// camera the view is cleared to black.
    void Render(int width, int height);
    const Stats& LastStats() const { return stats_; }
    /// Frees GPU copies of meshes and textures that no longer exist (call now and then).
    void CollectGarbage();

private:
    struct Instance {
        float model[16];
        float lightmap[4];
    };
    /// One sub-mesh of a renderer (or one piece of a terrain), with its material.
    struct Item {
        Renderer* renderer;
        std::shared_ptr<Mesh> mesh;
        Material* material;
        const Matrix4x4* model;
        Vector3 center, extents;
        SkinnedMeshRenderer* skinned;
        uint32_t subMesh = 0;
        const Terrain::Chunk* chunk = nullptr; ///< the piece of ground this is, with its coarse meshes
    };
    struct Drawn {
        const Item* item;
        std::shared_ptr<Mesh> mesh; ///< the item's, or its coarse variant
    };
    struct Pose {
        uint64_t version = 0;
        Matrix4x4 model;
        uint32_t seen = 0;
    };

    void Collect();
    void RenderCamera(Camera& camera, int width, int height);
    std::shared_ptr<Mesh> DetailFor(const RenderView& view, const Item& item) const;
    void DrawOpaque(const RenderView& view, const std::vector<Drawn>& items);
    void DrawSingle(const RenderView& view, const Item& item);
    void DrawSkinned(const RenderView& view, const Item& item);
    void DrawOne(const GlMesh& gpu,
                 const Item& item); ///< one instance of its sub-mesh, with the bound program
    /// Uses the program of the material's kind of surface and sets it up; false when the driver
    /// refused that program (logged once).
    bool BindMaterial(const RenderView& view, const Material& m, int lightmapIndex, bool skinned);
    /// The program of a kind of surface (kSkinned | kLit | ...), built on first use; null when refused.
    GlProgram* Program(unsigned kind);
    void UploadInstances(const Instance* first, size_t count);
    void DrawInstances(const GlMesh& mesh, const SubMesh& part, size_t firstInstance, size_t count);
    const Matrix4x4& ModelOf(Renderer& r);

    /// With kPointLights, the number of point lights less one sits in the two bits from kLightCountShift.
    static constexpr unsigned kSkinned = 1, kLit = 2, kLightmap = 4, kPointLights = 8, kLightCountShift = 4,
                              kKinds = 64;
    /// Ground past this many units (at the neutral level-of-detail bias) is drawn coarse; twice as
    /// far, coarser still.
    static constexpr float kCoarseGroundDistance = 24;

    GlTextureCache& textures_;
    GlMeshCache meshes_;
    std::array<std::unique_ptr<GlProgram>, kKinds> programs_;
    GlProgram* skinning_ = nullptr; ///< the skinned program bound last
    std::vector<Matrix4x4> skin_;
    SkyRenderer sky_;
    GrassRenderer grass_;
    OutlineRenderer outline_;
    TextMeshRenderer text_;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<Item> items_;
    std::vector<Instance> instances_;
    std::unordered_map<uint64_t, Pose> poses_;
    uint32_t frame_ = 0;
    Stats stats_;
    bool ready_ = false;
};

} // namespace dv
