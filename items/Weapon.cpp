/*
 * Registers a weapon's own fields by name with the type builder.
 */
#include "items/Weapon.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane::Behaviour::Inventory::Types {

void Weapon::Reflect(dv::TypeBuilder<Weapon>& b) {
    // Item's fields come in through Inherit, so they are not repeated here.
    b.Inherit<Item>()
        .Field("Damage", &Weapon::Damage)
        .Field("Interval", &Weapon::Interval)
        .Field("MinLevel", &Weapon::MinLevel)
        .Field("weaponModel", &Weapon::weaponModel)
        .Field("HasMovementParams", &Weapon::HasMovementParams);
}

} // namespace Duskvane::Behaviour::Inventory::Types
