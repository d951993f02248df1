// A triangle mesh given as data, for level geometry that boxes describe badly. It collides with
// moving things but only static or kinematic objects should carry one: a free body with a mesh
// collider gets no sensible mass and does not collide with other meshes.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace dv {

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices; ///< local space
    std::vector<int> indices;      ///< three per triangle; triangles with a bad index are skipped

    static void Reflect(TypeBuilder<MeshCollider>& b);
    ColliderShape Shape() const override { return ColliderShape::Mesh(center, vertices, indices); }
};

} // namespace dv
