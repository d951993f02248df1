// GPU copies of meshes: one vertex array per mesh, uploaded on first use and again when the mesh's
// version moves, dropped once the mesh itself is gone. Vertex layout: position (0), normal (1),
// uv (2), uv2 (3), and for skinned meshes bone indices (9) and weights (10); locations 4..8 are
// left to per-instance data bound at draw time.
#pragma once

#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace dv {

struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<Mesh> source;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The GPU mesh, uploaded if needed; null for an empty or broken mesh (logged once).
    const GlMesh* Get(const std::shared_ptr<Mesh>& mesh);
    /// Frees the copies of meshes that no longer exist.
    void Collect();
    size_t Size() const { return meshes_.size(); }

private:
    void Upload(GlMesh& gpu, const Mesh& mesh);
    static void Free(GlMesh& gpu);
    std::unordered_map<uint64_t, GlMesh> meshes_;
    std::unordered_map<uint64_t, uint64_t> broken_; ///< mesh id -> version reported broken
};

} // namespace dv
