/*
 * Registers MovementPopup as a component; its behaviour all comes from Popup.
 */
#include "ui/MovementPopup.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane::UI {

DV_REGISTER_COMPONENT(MovementPopup)

} // namespace Duskvane::UI
