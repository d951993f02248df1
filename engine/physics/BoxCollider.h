// An oriented box, the shape of walls, crates and most level geometry.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace dv {

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one(); ///< full size in local units

    static void Reflect(TypeBuilder<BoxCollider>& b);
    ColliderShape Shape() const override { return ColliderShape::Box(center, size); }
};

} // namespace dv
