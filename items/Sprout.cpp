/*
 * Registers the planted template and the drop flag besides the fields that Item registers.
 */
#include "items/Sprout.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane::Behaviour::Inventory::Types {

void Sprout::Reflect(dv::TypeBuilder<Sprout>& b) {
    b.Inherit<Item>().Field("landedPlant", &Sprout::landedPlant).Field("IsDroped", &Sprout::isDroped);
}

} // namespace Duskvane::Behaviour::Inventory::Types
