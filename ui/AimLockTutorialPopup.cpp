#include "ui/AimLockTutorialPopup.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane::UI {

DV_REGISTER_COMPONENT(AimLockTutorialPopup)

} // namespace Duskvane::UI
