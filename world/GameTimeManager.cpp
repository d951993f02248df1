#include "world/GameTimeManager.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {} // namespace Duskvane
