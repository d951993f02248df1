// The hint on how to move and look, shown when the player first wakes up; its button closes it.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "ui/Popup.h"

namespace dv {
class Button;
}

namespace Duskvane::UI {

class MovementPopup : public dv::ComponentT<MovementPopup, Popup> {
public:
    void Start() override;

    static void Reflect(dv::TypeBuilder<MovementPopup>& b) {
        b.Field("buttonClose", &MovementPopup::buttonClose);
    }

    dv::Handle<dv::Button> buttonClose; ///< scene data
};

} // namespace Duskvane::UI
