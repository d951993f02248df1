// Switches a character's limb bodies between posed (kinematic, following the animation) and free
// (dynamic under gravity), as a character collapses when it dies; limbs freed by other code (their
// kinematic flag cleared) count as free from the next physics step. Free limbs hang together: each
// body is held by a ball joint at its own origin (the bone's joint) to the nearest limb body above
// it, its swing and twist limited, so a body falls as one and no limb flies off. The limbs never
// collide with each other, so overlapping capsules at the joints do not blow the body apart.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace dv {

class Rigidbody;

class Ragdoll : public Component {
public:
    /// The limbs; left empty, every Rigidbody below this object (itself included) at Awake.
    std::vector<Handle<Rigidbody>> bodies;
    float swingLimit = 50; ///< degrees a limb may swing away from its rest direction at its joint
    float twistLimit = 25; ///< degrees it may turn about its own length
    /// The limbs' bodies and colliders are switched on only while free: posed limbs cost the
    /// simulation nothing and stay out of the way of rays (for a figure whose character has its
    /// own collider for hits and talk).
    bool limbsOffWhilePosed = false;

    /// Free: bodies dynamic, gravity on, rotation free, keeping the speed they were moving at,
    /// joined at their joints. Posed: kinematic and still, the joints gone. Takes effect at the
    /// next physics step.
    void SetRagdollActive(bool active);
    bool IsRagdollActive() const { return active_; }
    size_t JointCount() const { return joints_.size(); } ///< joints asked for while free

    static void Reflect(TypeBuilder<Ragdoll>& b);
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    bool AnyBodyFree() const;
    void Follow(bool free); ///< joints and colliders to match
    void IgnoreOwnPairs();
    void Join();
    void Unjoin();
    void SetLimbsOn(bool on);
    bool active_ = false;
    std::vector<uint32_t> joints_;
};

} // namespace dv
