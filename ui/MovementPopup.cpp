#include "ui/MovementPopup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace Duskvane::UI {

void MovementPopup::Start() {
    dv::Button* button = buttonClose.Get();
    if (!button) return;
    dv::Handle<MovementPopup> self(this);
    button->onClick.AddListener([self] {
        if (MovementPopup* popup = self.Get()) {
            popup->PlayUiButtonSound();
            popup->Close();
        }
    });
}

DV_REGISTER_COMPONENT(MovementPopup)

} // namespace Duskvane::UI
