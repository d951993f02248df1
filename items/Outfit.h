// What the player wears: it takes Guard points off every hit at full condition, less as it wears
// down, and needs a player level to put on.
#pragma once

#include "items/Item.h"

namespace Duskvane::Behaviour::Inventory::Types {

class Outfit : public Item {
public:
    float Guard = 0.0f; ///< protection at full condition, in health points per hit
    int MinLevel = 0;   ///< player level needed to wear it

    static void Reflect(dv::TypeBuilder<Outfit>& b);
};

} // namespace Duskvane::Behaviour::Inventory::Types
