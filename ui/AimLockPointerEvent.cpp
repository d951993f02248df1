/*
 * Passes presses on to OnUserClicked and switches two pictures, which start hidden; a picture that
 * is not set is skipped.
 */
#include "ui/AimLockPointerEvent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Duskvane {

void AimLockPointerEvent::Awake() {
    OnUserClicked.Add([] {});
    SetLockedVisible(false);
    SetOpenedVisible(false);
}

void AimLockPointerEvent::OnPointerDown(dv::PointerEventData& /*eventData*/) {
    OnUserClicked.Invoke();
}

void AimLockPointerEvent::SetLockedVisible(bool visible) {
    if (dv::GameObject* image = lockedImage.Get()) image->SetActive(visible);
}

void AimLockPointerEvent::SetOpenedVisible(bool visible) {
    if (dv::GameObject* image = openedImage.Get()) image->SetActive(visible);
}

// Gives the zero vector when the picture is not set or has no RectTransform, so a zero result does
// not prove that a picture is there.
dv::Vector2 AimLockPointerEvent::GetLockedImagePosition() const {
    const dv::GameObject* image = lockedImage.Get();
    const dv::RectTransform* rect = image ? dv::RectTransform::Of(*image) : nullptr;
    return rect ? rect->AnchoredPosition() : dv::Vector2{};
}

} // namespace Duskvane
