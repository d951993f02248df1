#include "ui/AimLockTutorialPopup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace Duskvane::UI {

void AimLockTutorialPopup::Start() {
    dv::Button* button = buttonClose.Get();
    if (!button) return;
    dv::Handle<AimLockTutorialPopup> self(this);
    button->onClick.AddListener([self] {
        if (AimLockTutorialPopup* popup = self.Get()) {
            popup->PlayUiButtonSound();
            popup->Close();
        }
    });
}

DV_REGISTER_COMPONENT(AimLockTutorialPopup)

} // namespace Duskvane::UI
