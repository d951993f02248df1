/*
 * Holds the work behind a mesh's public arrays: splitting indices into sub-meshes, deriving bounds
 * and normals, and checking that the arrays agree. Callers edit the arrays directly, so nothing
 * here notices a change until MarkChanged refreshes the bounds and raises the version.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace dv {

namespace {
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// The version is not copied; the new id already marks this as a different mesh.
Mesh::Mesh(const Mesh& other)
    : name(other.name), vertices(other.vertices), normals(other.normals), uv(other.uv), uv2(other.uv2),
      triangles(other.triangles), boneIndices(other.boneIndices), boneWeights(other.boneWeights),
      subMeshes(other.subMeshes), bounds_(other.bounds_), id_(NextMeshId()) {}

SubMesh Mesh::GetSubMesh(size_t index) const {
    if (subMeshes.empty()) return index == 0 ? SubMesh{0, uint32_t(triangles.size())} : SubMesh{};
    return index < subMeshes.size() ? subMeshes[index] : SubMesh{};
}

// Empty runs are dropped and later ones move down: runs of 6, 0 and 3 indices become sub-meshes
// {0, 6} and {6, 3}, so the third run is drawn as number 1. The version stays as it was; call
// MarkChanged afterwards.
void Mesh::SetTrianglesBySubMesh(const std::vector<std::vector<uint32_t>>& runs) {
    triangles.clear();
    subMeshes.clear();
    for (const std::vector<uint32_t>& run : runs) {
        if (run.empty()) continue;
        subMeshes.push_back({uint32_t(triangles.size()), uint32_t(run.size())});
        triangles.insert(triangles.end(), run.begin(), run.end());
    }
    if (subMeshes.size() == 1) subMeshes.clear();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// The cross product's length is twice the triangle's area, so adding it unnormalised lets large
// triangles weigh more. Only triangles sharing a vertex index are smoothed together; vertices
// split at the same position keep separate normals.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise winding seen from the front in our left-handed space: (b-a) x (c-a) points out.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        n = n.Normalized();
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

// Stops at the first mismatch, and `error` is written only on failure.
bool Mesh::Validate(std::string* error) const {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return fail("normals do not match the vertices");
    if (!uv.empty() && uv.size() != n) return fail("uv does not match the vertices");
    if (!uv2.empty() && uv2.size() != n) return fail("uv2 does not match the vertices");
    if (boneIndices.size() != boneWeights.size()) return fail("bone weights do not match the bone indices");
    if (!boneIndices.empty() && boneIndices.size() != n)
        return fail("bone indices do not match the vertices");
    if (triangles.size() % 3 != 0) return fail("triangle indices are not a multiple of three");
    for (uint32_t i : triangles)
        if (i >= n)
            return fail("triangle index " + std::to_string(i) + " past " + std::to_string(n) + " vertices");
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const SubMesh& sub = subMeshes[s];
        if (sub.indexStart % 3 != 0 || sub.indexCount % 3 != 0)
            return fail("sub-mesh " + std::to_string(s) + " splits a triangle");
        // Added in 64 bits because a 32-bit sum could wrap: start 4294967295 plus count 3 would
        // come out as 2 and pass.
        if (uint64_t(sub.indexStart) + sub.indexCount > triangles.size())
            return fail("sub-mesh " + std::to_string(s) + " runs past " + std::to_string(triangles.size()) +
                        " triangle indices");
    }
    return true;
}

} // namespace dv
