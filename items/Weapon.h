// What the player fights with: damage, the pause between attacks, the level needed to equip it,
// and the first-person model shown in the player's hands while it is held.
#pragma once

#include "items/Item.h"

namespace Duskvane::Behaviour::Inventory::Types {

class Weapon : public Item {
public:
    int Damage = 0;                 ///< per hit at full condition
    float Interval = 1.0f;          ///< seconds between attacks
    int MinLevel = 0;               ///< player level needed to equip it
    dv::TemplateRef weaponModel;    ///< first-person model template
    bool HasMovementParams = false; ///< the model has the "isWalking" and "isRunning" flags

    static void Reflect(dv::TypeBuilder<Weapon>& b);
};

} // namespace Duskvane::Behaviour::Inventory::Types
