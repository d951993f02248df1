// The triangles a navigation mesh is baked from, in world space: the walkable static geometry of a
// scene (enabled, non-trigger box, mesh and terrain colliders that no Rigidbody moves) or anything
// added by hand, and the volumes whose ground is baked into an area of its own. Triangles face up when their
// corners run clockwise seen from above, as Recast and the game's meshes agree.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

#include <cstdint>
#include <vector>

namespace dv {

class Collider;
class NavMeshModifierVolume;
class Scene;

/// A box, upright but turned about y, whose walkable ground belongs to `area`.
struct NavMeshAreaVolume {
    float corners[4][3]; ///< the footprint's corners (y ignored), in order round it
    float minY = 0, maxY = 0;
    int area = 0;
};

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
    /// Its footprint is the box's turned about y only; a later volume wins where two overlap.
    void AddAreaVolume(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size, int area);
    void AddAreaVolume(const NavMeshModifierVolume& volume);

    const std::vector<float>& Vertices() const { return vertices_; } ///< x, y, z per vertex
    const std::vector<int>& Triangles() const { return triangles_; } ///< three vertex indices each
    size_t TriangleCount() const { return triangles_.size() / 3; }
    bool Empty() const { return triangles_.empty(); }
    Bounds GetBounds() const { return bounds_; }
    const std::vector<NavMeshAreaVolume>& AreaVolumes() const { return volumes_; }

private:
    int AddVertex(const Vector3& v);

    std::vector<float> vertices_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::vector<NavMeshAreaVolume> volumes_;
};

} // namespace dv
