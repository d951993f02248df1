#include "world/GameTimeManager.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

DV_REGISTER_COMPONENT(GameTimeManager)

} // namespace Duskvane
