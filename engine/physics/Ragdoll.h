// Switches a character's limb bodies between posed (kinematic, following the animation) and free
// (dynamic under gravity), as a character collapses when it dies. The limbs never collide with
// each other, so overlapping capsules at the joints do not blow the body apart.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"

#include <vector>

namespace dv {

class Rigidbody;

class Ragdoll : public Component {
public:
    /// The limbs; left empty, every Rigidbody below this object (itself included) at Awake.
    std::vector<Handle<Rigidbody>> bodies;

    /// Free: bodies dynamic, gravity on, rotation free, keeping the speed they were moving at.
    /// Posed: kinematic and still. Takes effect at the next physics step.
    void SetRagdollActive(bool active);
    bool IsRagdollActive() const { return active_; }

    static void Reflect(TypeBuilder<Ragdoll>& b);
    void Awake() override;

private:
    void IgnoreOwnPairs();
    bool active_ = false;
};

} // namespace dv
