/*
 * Shows a damage number and removes its whole object after one pass of the animation. Init fills
 * in the text and pose, and Start launches the routine that watches the animator.
 */
#include "characters/HPEffect.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"

namespace Duskvane::NPC {

void HPEffect::Reflect(dv::TypeBuilder<HPEffect>& b) {
    b.Field("hpText", &HPEffect::hpText).Field("animator", &HPEffect::animator);
}

void HPEffect::Init(int hp, const dv::Vector3& startPosition, const dv::Vector3& rotation) {
    if (dv::TextMesh* text = hpText.Get()) {
        // Built in steps: GCC 12 warns falsely about the chained form.
        std::string label = "-";
        label += std::to_string(hp);
        label += " HP";
        text->text = std::move(label);
    }
    GetTransform().SetPosition(startPosition);
    GetTransform().SetEulerAngles(rotation);
}

void HPEffect::Start() {
    StartRoutine(DestroyWhenPlayed());
}

dv::Routine HPEffect::DestroyWhenPlayed() {
    dv::Animator* anim = animator.Get();
    // Restarts the current state from time 0, so the number is seen from its first frame.
    if (anim) anim->Play(anim->GetCurrentStateInfo(0).name, 0, 0);
    while (true) {
        co_await dv::WaitForEndOfFrame();
        // The handle is read again after each wait, as the animator may be gone by then; without
        // one the object is destroyed after a single frame.
        const dv::Animator* now = animator.Get();
        if (!now || now->GetCurrentStateInfo(0).normalizedTime >= 1) break;
    }
    dv::GameObject::Destroy(&GetGameObject());
}

} // namespace Duskvane::NPC
