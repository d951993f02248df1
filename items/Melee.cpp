/*
 * Describes Melee to the type builder through Weapon's reflection, adding no fields.
 */
#include "items/Melee.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane::Behaviour::Inventory::Types {

void Melee::Reflect(dv::TypeBuilder<Melee>& b) {
    b.Inherit<Weapon>();
}

} // namespace Duskvane::Behaviour::Inventory::Types
