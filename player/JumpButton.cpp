/*
 * Shows or hides the button each frame by whether the player is turning, and raises OnClick on a
 * press; with no MoveControl to ask, it stays visible.
 */
#include "player/JumpButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "items/InvokeReported.h"
#include "player/MoveControl.h"

namespace Duskvane {

void JumpButton::Reflect(dv::TypeBuilder<JumpButton>& b) {
    b.Field("canvasGroup", &JumpButton::canvasGroup).Field("moveControl", &JumpButton::moveControl);
}

void JumpButton::Awake() {
    // Listeners added before Awake are kept; the empty action goes in only when there are none.
    if (OnClick.Empty()) OnClick.Add([] {});
}

void JumpButton::SetVisible(bool visible) {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = visible ? 1.0f : 0.0f;
        group->interactable = visible;
    }
}

void JumpButton::Update() {
    const MoveControl* move = moveControl.Get() ? moveControl.Get() : MoveControl::Instance();
    SetVisible(!(move && move->NowRotating()));
}

void JumpButton::OnPointerDown(dv::PointerEventData&) {
    if (InvokeReported(OnClick)) return;
    OnClick.Clear();
    OnClick.Add([] {});
}

} // namespace Duskvane
