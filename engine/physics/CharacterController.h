// The player's body: an upright capsule moved by a displacement per call, sliding along what it
// hits, stepping over ledges up to stepOffset and treating slopes steeper than slopeLimit as walls.
// The capsule never tilts, whatever the object's rotation. Its position is the object's position
// plus `center`, so setting the transform's position teleports it exactly. Trigger volumes see it
// like any moving collider; it blocks dynamic bodies but is not pushed by them.
#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace dv {

/// Which sides of the capsule touched something during the last Move.
enum CollisionFlags : uint32_t {
    CollisionFlagsNone = 0,
    CollisionFlagsSides = 1,
    CollisionFlagsAbove = 2,
    CollisionFlagsBelow = 4,
};

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;          ///< full height including both caps
    float stepOffset = 0.3f;      ///< tallest ledge climbed without jumping
    float slopeLimit = 45.0f;     ///< steepest walkable slope, degrees
    float skinWidth = 0.08f;      ///< gap kept from surfaces so that sweeps never start inside them
    float minMoveDistance = 0.0f; ///< shorter displacements are not attempted

    /// Moves by `displacement` with collision and returns what was touched. Gravity is the
    /// caller's: the controller is grounded only after a move that pressed it onto walkable ground.
    uint32_t Move(const Vector3& displacement);
    bool IsGrounded() const { return (flags_ & CollisionFlagsBelow) != 0; }
    uint32_t Flags() const { return flags_; }
    /// The displacement actually made by the last Move over that frame's delta time.
    Vector3 Velocity() const { return velocity_; }

    static void Reflect(TypeBuilder<CharacterController>& b);
    ColliderShape Shape() const override { return ColliderShape::Capsule(center, radius, height, 1); }

private:
    Vector3 Slide(Vector3 position, Vector3 motion, bool sidePass, uint32_t& flags);
    Vector3 Descend(Vector3 position, float distance, float ledgeTop, uint32_t& flags, bool& steepLanding);
    bool OnLedge(const Vector3& position, const Vector3& contact) const;
    void Depenetrate(Vector3& position);
    bool Walkable(const Vector3& normal) const;
    float Skin() const;

    uint32_t flags_ = CollisionFlagsNone;
    Vector3 velocity_;
};

} // namespace dv
