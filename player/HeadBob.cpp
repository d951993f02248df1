/*
 * Turns the animator's current state into a camera offset. Awake stores the placed local position,
 * and LateUpdate adds to that stored value, never to the current one, so offsets do not pile up
 * from frame to frame. In any other state, or without an animator, the camera goes back to rest.
 */
#include "player/HeadBob.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "player/MoveControl.h"

#include <cmath>

namespace Duskvane {

void HeadBob::Reflect(dv::TypeBuilder<HeadBob>& b) {
    b.Field("bobHeight", &HeadBob::bobHeight)
        .Field("bobSway", &HeadBob::bobSway)
        .Field("groundingDepth", &HeadBob::groundingDepth);
}

void HeadBob::Awake() {
    restPosition = cacheTransform()->LocalPosition();
}

// At a quarter pass phase is pi/2, so with the default fields the sway is at its full 0.025 and
// the height at its lowest, -0.05. The height never rises above rest.
dv::Vector3 HeadBob::BobOffset(float normalizedTime) const {
    const float phase = (normalizedTime - std::floor(normalizedTime)) * 2 * dv::Mathf::PI;
    // Two dips per pass (one per step) and one sway from foot to foot.
    return {bobSway * std::sin(phase), bobHeight * 0.5f * (std::cos(2 * phase) - 1), 0};
}

float HeadBob::GroundingOffset(float normalizedTime) const {
    if (normalizedTime <= 0 || normalizedTime >= 1) return 0;
    return -groundingDepth * std::sin(normalizedTime * dv::Mathf::PI);
}

void HeadBob::LateUpdate() {
    const dv::Animator* animator = cacheAnimator();
    dv::Vector3 offset;
    if (animator) {
        const dv::AnimatorStateInfo state = animator->GetCurrentStateInfo();
        if (state.IsName(MoveControl::groundingClipName))
            offset.y = GroundingOffset(state.normalizedTime);
        else if (state.IsName(bobStateName))
            offset = BobOffset(state.normalizedTime);
    }
    cacheTransform()->SetLocalPosition(restPosition + offset);
}

} // namespace Duskvane
