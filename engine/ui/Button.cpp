#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace dv {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace dv
