// Triangle geometry shared by the renderers that show it: positions, normals, two UV sets (the
// second for lightmaps), indices, and for skinned meshes up to four bones per vertex. The indices
// may be split into sub-meshes, each drawn with the renderer's material of the same number. The
// renderer re-uploads a mesh when its version moves.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dv {

/// A run of a mesh's triangle indices drawn with one material.
struct SubMesh {
    uint32_t indexStart = 0; ///< into Mesh::triangles, a multiple of three
    uint32_t indexCount = 0; ///< a multiple of three
    bool operator==(const SubMesh&) const = default;
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other); ///< same geometry under a new identity
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;    ///< one per vertex, or empty (RecalculateNormals fills them)
    std::vector<Vector2> uv;         ///< one per vertex, or empty
    std::vector<Vector2> uv2;        ///< lightmap coordinates; empty = uv is used
    std::vector<uint32_t> triangles; ///< three indices per triangle, clockwise seen from the front
    std::vector<std::array<uint8_t, 4>> boneIndices; ///< skinned: four bones per vertex, or empty
    std::vector<Vector4> boneWeights;                ///< their weights (summing to 1), one per vertex
    std::vector<SubMesh> subMeshes;                  ///< empty: one sub-mesh of all the triangles

    bool IsSkinned() const { return !boneIndices.empty(); }
    size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    /// Sub-mesh `index` (the whole of the triangles when there is no split); an index past the
    /// last gives an empty run.
    SubMesh GetSubMesh(size_t index) const;
    /// The triangles as runs, one sub-mesh per run that has any (no split for a single one).
    void SetTrianglesBySubMesh(const std::vector<std::vector<uint32_t>>& runs);

    /// Box around the vertices (local space).
    const Bounds& LocalBounds() const { return bounds_; }
    void RecalculateBounds();
    /// Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    /// Call after changing the arrays: recomputes the bounds and tells the renderer to re-upload.
    void MarkChanged();
    /// False with a reason when an index is out of range, an attribute array has the wrong length
    /// or a sub-mesh runs past the triangles or splits one.
    bool Validate(std::string* error = nullptr) const;

    uint64_t Version() const { return version_; }
    uint64_t Id() const { return id_; }

private:
    Bounds bounds_;
    uint64_t version_ = 1;
    uint64_t id_;
};

} // namespace dv
