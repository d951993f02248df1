// The triangles a navigation mesh is baked from, in world space: the walkable static geometry of a
// scene (enabled, non-trigger box, mesh and terrain colliders that no Rigidbody moves) or anything
// added by hand. Triangles face up when their corners run clockwise seen from above, as Recast and
// the game's meshes agree.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

#include <cstdint>
#include <vector>

namespace dv {

class Collider;
class Scene;

class NavMeshGeometry {
public:
    /// The static walkable colliders of the scene's active objects on the layers of `layerMask`.
    static NavMeshGeometry Collect(const Scene& scene, uint32_t layerMask);

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    /// A box of `size` about `center` in local space, its faces outward.
    void AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size);
    void AddMesh(const Matrix4x4& localToWorld, const Vector3& center, const std::vector<Vector3>& vertices,
                 const std::vector<int>& indices);
    /// Heights are 0..1 of size.y, sample (x, z) at heights[z * resolution + x].
    void AddTerrain(const Matrix4x4& localToWorld, const Vector3& center, int resolution, const Vector3& size,
                    const std::vector<float>& heights);
    bool AddCollider(const Collider& collider); ///< false for kinds that are not baked

    const std::vector<float>& Vertices() const { return vertices_; } ///< x, y, z per vertex
    const std::vector<int>& Triangles() const { return triangles_; } ///< three vertex indices each
    size_t TriangleCount() const { return triangles_.size() / 3; }
    bool Empty() const { return triangles_.empty(); }
    Bounds GetBounds() const { return bounds_; }

private:
    int AddVertex(const Vector3& v);

    std::vector<float> vertices_;
    std::vector<int> triangles_;
    Bounds bounds_;
};

} // namespace dv
