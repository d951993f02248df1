// A capsule (a cylinder with round caps) along one local axis, for characters and ragdoll limbs.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace dv {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f; ///< full length including both caps; never less than twice the radius
    int direction = 1;   ///< axis of the capsule: 0 = x, 1 = y, 2 = z

    static void Reflect(TypeBuilder<CapsuleCollider>& b);
    ColliderShape Shape() const override { return ColliderShape::Capsule(center, radius, height, direction); }
};

} // namespace dv
