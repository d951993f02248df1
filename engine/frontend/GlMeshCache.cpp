/*
 * Get looks a mesh up by id and returns its GPU copy, uploading when there is none or the version
 * differs. The cache holds meshes weakly, so Collect has to be called now and then to free the
 * copies of those that have died. Uploading and freeing need the OpenGL context to be current, and
 * so does destruction.
 */
#include "engine/frontend/GlMeshCache.h"

#include "engine/core/Log.h"

#include <vector>

namespace dv {

GlMeshCache::~GlMeshCache() {
    for (auto& [id, gpu] : meshes_)
        Free(gpu);
}

void GlMeshCache::Free(GlMesh& gpu) {
    if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    gpu = GlMesh{};
}

// The pointer stays good while other meshes are added, as an unordered_map does not move its
// elements, but Collect may end it.
const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->triangles.empty()) return nullptr;
    auto it = meshes_.find(mesh->Id());
    if (it != meshes_.end() && it->second.version == mesh->Version()) return &it->second;
    std::string why;
    if (!mesh->Validate(&why)) {
        // Remembers the version reported, so a broken mesh requested every frame does not flood
        // the log.
        auto& reported = broken_[mesh->Id()];
        if (reported != mesh->Version()) {
            Log::Error("mesh '", mesh->name, "' is not drawn: ", why);
            reported = mesh->Version();
        }
        return nullptr;
    }
    GlMesh& gpu = meshes_[mesh->Id()];
    Upload(gpu, *mesh);
    gpu.version = mesh->Version();
    gpu.source = mesh;
    return &gpu;
}

void GlMeshCache::Upload(GlMesh& gpu, const Mesh& mesh) {
    // Names are made once and reused, so a changed mesh keeps its vertex array.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    const size_t n = mesh.vertices.size();
    const bool skinned = mesh.IsSkinned();
    // 3 + 3 + 2 + 2 floats, plus 4 + 4 when skinned, making strides of 40 and 72 bytes.
    const size_t floats = skinned ? 18 : 10;
    std::vector<float> data;
    data.reserve(n * floats);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh.vertices[i];
        // Missing normals point up, and a missing uv2 repeats uv. Arrays that are present must be
        // as long as vertices.
        const Vector3 nrm = mesh.normals.empty() ? Vector3::up() : mesh.normals[i];
        const Vector2 uv = mesh.uv.empty() ? Vector2::zero() : mesh.uv[i];
        const Vector2 uv2 = mesh.uv2.empty() ? uv : mesh.uv2[i];
        data.insert(data.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, uv2.x, uv2.y});
        if (skinned) {
            const auto& b = mesh.boneIndices[i];
            const Vector4& w = mesh.boneWeights[i];
            data.insert(data.end(), {float(b[0]), float(b[1]), float(b[2]), float(b[3]), w.x, w.y, w.z, w.w});
        }
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound already; drawing then needs the
    // vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    const GLsizei stride = GLsizei(floats * sizeof(float));
    const GLuint locations[] = {0, 1, 2, 3, 9, 10};
    const int sizes[] = {3, 3, 2, 2, 4, 4};
    size_t offset = 0;
    // Byte offsets run 0, 12, 24, 32, then 40 and 56 for bone indices and weights.
    for (size_t a = 0; a < (skinned ? 6u : 4u); ++a) {
        glEnableVertexAttribArray(locations[a]);
        glVertexAttribPointer(locations[a], sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset));
        offset += size_t(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(mesh.triangles.size());
}

void GlMeshCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            // GlMesh does not release its GL names itself, so they are freed before the entry
            // goes.
            Free(it->second);
            broken_.erase(it->first);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace dv
