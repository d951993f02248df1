/*
 * Turns a left click into an onClick call, provided the button is active, enabled and
 * interactable; other clicks are ignored.
 */
#include "engine/ui/Button.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/PointerEventData.h"

namespace dv {

void Button::Reflect(TypeBuilder<Button, Component>& b) {
    b.Inherit<Selectable>();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace dv
