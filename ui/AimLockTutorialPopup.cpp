#include "ui/AimLockTutorialPopup.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane::UI {} // namespace Duskvane::UI
