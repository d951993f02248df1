// What a ray or shape cast found. The pointers are raw and valid for the current frame only: keep a
// Handle<Collider> or Handle<GameObject> to hold on to a hit object for longer.
#pragma once

#include "engine/math/Vector3.h"

namespace dv {

class Collider;
class GameObject;
class Rigidbody;

/// Whether a query sees trigger colliders; UseGlobal follows Physics::QueriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;      ///< world position of the hit
    Vector3 normal;     ///< unit surface normal at the hit, facing the caster
    float distance = 0; ///< from the cast's origin along its direction
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; ///< the collider's attached body, if any
    GameObject* gameObject = nullptr;
};

} // namespace dv
