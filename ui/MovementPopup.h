// The hint on how to move and look, shown when the player first wakes up; its button closes it.
#pragma once

#include "ui/Popup.h"

namespace Duskvane::UI {

class MovementPopup : public dv::ComponentT<MovementPopup, Popup> {
public:
    static void Reflect(dv::TypeBuilder<MovementPopup>& b) { b.Inherit<Popup>(); }
};

} // namespace Duskvane::UI
