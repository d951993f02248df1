// An on/off widget: a click flips it and tells onValueChanged; its checkmark graphic shows while it
// is on (through the graphic's tint alpha, so the checkmark keeps its own colour).
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace dv {

class Toggle : public ComponentT<Toggle, Selectable>, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other)
        : ComponentT<Toggle, Selectable>(other), graphic(other.graphic), isOn_(other.isOn_) {}

    static void Reflect(TypeBuilder<Toggle, Component>& b);

    Handle<Graphic> graphic; ///< the checkmark
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    /// Tells onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void RemapReferences(const HandleRemap& remap) override;

private:
    void ShowCheckmark();
    bool isOn_ = true;
};

} // namespace dv
