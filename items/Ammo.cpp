/*
 * Registers ammunition for reflection: the inherited Item fields first, then its own damage.
 */
#include "items/Ammo.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane::Behaviour::Inventory::Types {

void Ammo::Reflect(dv::TypeBuilder<Ammo>& b) {
    b.Inherit<Item>().Field("Damage", &Ammo::Damage);
}

} // namespace Duskvane::Behaviour::Inventory::Types
