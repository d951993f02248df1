// A sphere, for pick-ups, projectiles and round trigger zones.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace dv {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    static void Reflect(TypeBuilder<SphereCollider>& b);
    ColliderShape Shape() const override { return ColliderShape::Sphere(center, radius); }
};

} // namespace dv
