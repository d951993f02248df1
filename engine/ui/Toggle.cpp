/*
 * Keeps the on/off value and the checkmark in step: both setters lead to ShowCheckmark, and a left
 * click goes through SetIsOn, so it notifies just as a call from code does.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace dv {

void Toggle::Reflect(TypeBuilder<Toggle, Component>& b) {
    b.Inherit<Selectable>().Field("graphic", &Toggle::graphic).Field("isOn", &Toggle::isOn_);
}

void Toggle::SetIsOn(bool on) {
    // A listener that sets the value it was just given stops here instead of looping.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Graphic* g = graphic.Get()) g->SetTintColor(Color(1, 1, 1, isOn_ ? 1.0f : 0.0f));
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    // isOn_ can also be set through its reflected field, which bypasses the setters.
    Selectable::OnEnable();
    ShowCheckmark();
}

void Toggle::RemapReferences(const HandleRemap& remap) {
    Selectable::RemapReferences(remap);
    graphic = remap.Map(graphic);
}

} // namespace dv
