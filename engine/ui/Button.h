// A pressable widget: a click on it (down and up on it, no drag between) calls onClick while it is
// interactable. Listeners added at run time are not copied when the button is cloned.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace dv {

class Button : public ComponentT<Button, Selectable>, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& other) : ComponentT<Button, Selectable>(other) {}

    static void Reflect(TypeBuilder<Button, Component>& b);

    UiEvent<> onClick; ///< set up by code; a clone starts with no listeners

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace dv
