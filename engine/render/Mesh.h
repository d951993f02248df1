// Triangle geometry shared by the renderers that show it: positions, normals, two UV sets (the
// second for lightmaps), indices, and for skinned meshes up to four bones per vertex. The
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

    bool IsSkinned() const { return !boneIndices.empty(); }

    /// Box around the vertices (local space).
    const Bounds& LocalBounds() const { return bounds_; }
    void RecalculateBounds();
    /// Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    /// Call after changing the arrays: recomputes the bounds and tells the renderer to re-upload.
    void MarkChanged();
    /// False with a reason when an index is out of range or an attribute array has the wrong length.
    bool Validate(std::string* error = nullptr) const;

    uint64_t Version() const { return version_; }
    uint64_t Id() const { return id_; }

private:
    Bounds bounds_;
    uint64_t version_ = 1;
    uint64_t id_;
};

} // namespace dv
