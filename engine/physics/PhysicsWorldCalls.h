// The physics components' own calls into their world (engine/physics only, never game code):
// colliders and bodies coming and going, joints, and the character controller's sweeps.
//   PhysicsWorld::Calls(PhysicsWorld::Of(engine)).AddCollider(*this);
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>

namespace dv {

class PhysicsWorld::Calls {
public:
    explicit Calls(PhysicsWorld& world) : impl_(*world.impl_) {}

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RefreshCollider(Collider& collider);
    Bounds ColliderBounds(const Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    bool BodySleeping(const Rigidbody& body) const;

    /// A ball joint holding `child` to `parent` at `pivot` (world): the child may swing up to
    /// `swingDegrees` away from `axis` (world, the child's length from the pivot) and twist about
    /// it by up to `twistDegrees`; the two stop colliding with each other. It takes hold at the
    /// next step (both bodies as they are then) and lasts until RemoveJoint or either body goes.
    uint32_t AddJoint(Rigidbody& parent, Rigidbody& child, const Vector3& pivot, const Vector3& axis,
                      float swingDegrees, float twistDegrees);
    void RemoveJoint(uint32_t joint);

    /// First blocking surface met by the controller's capsule shrunk by `inset`, swept from one
    /// capsule centre to another; surfaces the capsule moves away from are passed through.
    struct SweepHit {
        float distance = 0;
        Vector3 point, normal;
        Collider* collider = nullptr;
    };
    bool SweepController(const CharacterController& controller, const Vector3& from, const Vector3& to,
                         float inset, SweepHit& hit);
    /// First surface the controller could stand on along a segment (a thin ray, same filter).
    bool RaycastForController(const CharacterController& controller, const Vector3& from, const Vector3& to,
                              SweepHit& hit);
    /// The shortest push that takes the shrunk capsule at `at` out of every solid it overlaps.
    bool ControllerPenetration(const CharacterController& controller, const Vector3& at, float inset,
                               Vector3& push);
    /// Puts the controller's capsule at a new centre at once (after a Move).
    void PlaceController(CharacterController& controller, const Vector3& capsuleCenter);

private:
    PhysicsWorld::Impl& impl_;
};

} // namespace dv
