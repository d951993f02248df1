/*
 * Registers the drop flag under the name "IsDroped", on top of the fields Item registers.
 */
#include "items/NoUse.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane::Behaviour::Inventory::Types {

void NoUse::Reflect(dv::TypeBuilder<NoUse>& b) {
    b.Inherit<Item>().Field("IsDroped", &NoUse::isDroped);
}

} // namespace Duskvane::Behaviour::Inventory::Types
