// The kinds of the player's containers, as the inventory screen and the container operations
// address them; a slot index is 0 for the outfit, 1 and 2 for the weapon slots.
#pragma once

namespace Duskvane {

enum class SelectedType { Bag = 0, Slot = 1, Belt = 2 };

} // namespace Duskvane
