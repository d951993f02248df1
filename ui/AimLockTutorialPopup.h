// The hint on the automatic aim and how touching the look control releases it; its button closes it.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "ui/Popup.h"

namespace dv {
class Button;
}

namespace Duskvane::UI {

class AimLockTutorialPopup : public dv::ComponentT<AimLockTutorialPopup, Popup> {
public:
    void Start() override;

    static void Reflect(dv::TypeBuilder<AimLockTutorialPopup>& b) {
        b.Field("buttonClose", &AimLockTutorialPopup::buttonClose);
    }

    dv::Handle<dv::Button> buttonClose; ///< scene data
};

} // namespace Duskvane::UI
