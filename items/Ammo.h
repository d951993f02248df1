// Ammunition: carried on the belt (ten places) and spent one by one by the ranged weapon whose
// Ammo names its ID.
#pragma once

#include "items/Item.h"

namespace Duskvane::Behaviour::Inventory::Types {

class Ammo : public Item {
public:
    float Damage = 0.0f;

    static void Reflect(dv::TypeBuilder<Ammo>& b);
};

} // namespace Duskvane::Behaviour::Inventory::Types
