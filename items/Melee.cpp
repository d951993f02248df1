#include "items/Melee.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane::Behaviour::Inventory::Types {

void Melee::Reflect(dv::TypeBuilder<Melee>& b) {
    b.Inherit<Weapon>();
}

DV_REGISTER_COMPONENT(Melee)

} // namespace Duskvane::Behaviour::Inventory::Types
