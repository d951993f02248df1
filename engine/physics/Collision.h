// What OnCollisionEnter receives: the other collider and where the two touched. Sent once when a
// pair first touches, to the components of both objects, each seeing the other as `collider`.
// The pointers are valid for the duration of the callback only.
#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace dv {

class Collider;
class GameObject;

struct ContactPoint {
    Vector3 point;        ///< world position of the contact
    Vector3 normal;       ///< unit, pointing from the other collider towards this one
    float separation = 0; ///< negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;     ///< the other collider
    GameObject* gameObject = nullptr; ///< the other collider's object
    Vector3 relativeVelocity;         ///< this object's velocity minus the other's, just before the contact
    std::vector<ContactPoint> contacts;
};

} // namespace dv
