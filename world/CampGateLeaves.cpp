/*
 * Turns the state and time of the gate's animator into a yaw for each leaf. Start records the
 * closed yaws, and LateUpdate sets the angles from them anew each frame, so no error builds up.
 */
#include "world/CampGateLeaves.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Duskvane {

void CampGateLeaves::Reflect(dv::TypeBuilder<CampGateLeaves>& b) {
    b.Field("leftLeaf", &CampGateLeaves::leftLeaf)
        .Field("rightLeaf", &CampGateLeaves::rightLeaf)
        .Field("openAngle", &CampGateLeaves::openAngle);
}

// Time 1 is the end of "Open", so the gate does not swing at the start. The leaves must be placed
// shut in the scene, as their yaws here are taken as closed.
void CampGateLeaves::Start() {
    // The gate stands open until the story has a guard at it.
    if (dv::Animator* animator = cacheAnimator(); animator && animator->Controller())
        animator->Play("Open", 0, 1);
    if (dv::Transform* l = leftLeaf.Get()) leftClosedYaw = l->LocalEulerAngles().y;
    if (dv::Transform* r = rightLeaf.Get()) rightClosedYaw = r->LocalEulerAngles().y;
}

float CampGateLeaves::Openness() const {
    const dv::Animator* animator = cacheAnimator();
    if (!animator || !animator->Controller()) return 0;
    const auto state = animator->GetCurrentStateInfo();
    const float t = dv::Mathf::Clamp01(state.normalizedTime);
    if (state.IsName("Open")) return t;
    if (state.IsName("Close")) return 1 - t;
    return 0;
}

void CampGateLeaves::LateUpdate() {
    const float swing = openAngle * Openness();
    // A quarter into "Close" the openness is 0.75 and the swing 95 * 0.75 = 71.25 degrees, with
    // opposite signs for the two leaves.
    if (dv::Transform* l = leftLeaf.Get()) l->SetLocalEulerAngles({0, leftClosedYaw + swing, 0});
    if (dv::Transform* r = rightLeaf.Get()) r->SetLocalEulerAngles({0, rightClosedYaw - swing, 0});
}

} // namespace Duskvane
