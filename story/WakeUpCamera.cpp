#include "story/WakeUpCamera.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Duskvane {

namespace {
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}
} // namespace

void WakeUpCamera::Pose(float t, float lying, float sitting, float standing, float& height, float& pitch) {
    t = dv::Mathf::Clamp01(t);
    // Lying still a moment, sitting up, a pause, then standing.
    if (t < 0.2f) {
        height = lying;
        pitch = -80;
    } else if (t < 0.5f) {
        const float k = Smooth((t - 0.2f) / 0.3f);
        height = lying + (sitting - lying) * k;
        pitch = -80 + 95 * k; // ends looking a little down, at the ground before him
    } else if (t < 0.65f) {
        height = sitting;
        pitch = 15;
    } else {
        const float k = Smooth((t - 0.65f) / 0.35f);
        height = sitting + (standing - sitting) * k;
        pitch = 15 - 15 * k;
    }
}

void WakeUpCamera::LateUpdate() {
    auto* animator = GetGameObject().GetComponent<dv::Animator>();
    if (!animator) return;
    const dv::AnimatorStateInfo state = animator->GetCurrentStateInfo();
    const float t = state.IsName("WakeUp") ? state.normalizedTime : 1.0f;
    float height = 0, pitch = 0;
    Pose(t, lyingHeight, sittingHeight, standingHeight, height, pitch);
    // The camera is the object's child, so the object keeps the place and facing it was given.
    for (dv::Transform* child : GetGameObject().GetTransform().Children()) {
        child->SetLocalPosition({0, height, 0});
        child->SetLocalRotation(dv::Quaternion::Euler(pitch, 0, 0));
    }
}

} // namespace Duskvane
