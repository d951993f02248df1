// A weapon that swings: it hits what lies within reach in the centre of the view, and its damage
// falls with its condition.
#pragma once

#include "items/Weapon.h"

namespace Duskvane::Behaviour::Inventory::Types {

class Melee : public Weapon {
public:
    static void Reflect(dv::TypeBuilder<Melee>& b);
};

} // namespace Duskvane::Behaviour::Inventory::Types
