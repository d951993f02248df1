/*
 * Samples curves chosen by the animator's current state and writes the results to a canvas group's
 * alpha and this object's scale. LateUpdate does the work each frame and keeps nothing between
 * frames, so a state without an entry leaves the last written values standing.
 */
#include "ui/StateAnimationView.h"

#include "engine/animation/Animator.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace Duskvane::UI {

void StateAnimationView::StateLook::Reflect(dv::TypeBuilder<StateLook, StateLook>& b) {
    b.Field("state", &StateLook::state)
        .Field("alpha", &StateLook::alpha)
        .Field("scale", &StateLook::scale)
        .Field("loop", &StateLook::loop);
}

void StateAnimationView::Reflect(dv::TypeBuilder<StateAnimationView>& b) {
    b.Field("animator", &StateAnimationView::animator)
        .Field("canvasGroup", &StateAnimationView::canvasGroup)
        .Field("states", &StateAnimationView::states);
}

void StateAnimationView::LateUpdate() {
    const dv::Animator* source = animator.Get();
    // With the animator missing or disabled, alpha and scale stay as they are.
    if (!source || !source->IsActiveAndEnabled()) return;
    const dv::AnimatorStateInfo info = source->GetCurrentStateInfo();
    for (const StateLook& look : states) {
        if (!info.IsName(look.state)) continue;
        // At a normalized time of 2.25 a looping look is sampled at 0.25, in its third pass; one
        // that does not loop hands 2.25 to the curve as it is.
        const float t =
            look.loop ? info.normalizedTime - std::floor(info.normalizedTime) : info.normalizedTime;
        if (look.alpha.Length() > 0)
            if (dv::CanvasGroup* group = canvasGroup.Get()) group->alpha = look.alpha.Evaluate(t);
        if (look.scale.Length() > 0) {
            const float s = look.scale.Evaluate(t);
            GetTransform().SetLocalScale({s, s, 1});
        }
        // The first entry matching the state wins; later ones of the same name are not read.
        return;
    }
}

} // namespace Duskvane::UI
