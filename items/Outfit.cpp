/*
 * Registers the protection and level fields of worn items on top of those that Item registers.
 */
#include "items/Outfit.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane::Behaviour::Inventory::Types {

void Outfit::Reflect(dv::TypeBuilder<Outfit>& b) {
    b.Inherit<Item>().Field("Guard", &Outfit::Guard).Field("MinLevel", &Outfit::MinLevel);
}

} // namespace Duskvane::Behaviour::Inventory::Types
