// The hint on the automatic aim and how touching the look control releases it; its button closes it.
#pragma once

#include "ui/Popup.h"

namespace Duskvane::UI {

class AimLockTutorialPopup : public dv::ComponentT<AimLockTutorialPopup, Popup> {
public:
    static void Reflect(dv::TypeBuilder<AimLockTutorialPopup>& b) { b.Inherit<Popup>(); }
};

} // namespace Duskvane::UI
