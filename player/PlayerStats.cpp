#include "player/PlayerStats.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

DV_REGISTER_COMPONENT(PlayerStats)

} // namespace Duskvane
