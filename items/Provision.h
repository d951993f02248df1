// Food and medicine: using one restores HealthRecovery health and uses it up.
#pragma once

#include "items/Item.h"

namespace Duskvane::Behaviour::Inventory::Types {

class Provision : public Item {
public:
    int HealthRecovery = 0; ///< health restored when used

    /// True while it restores something and the player's health is below 100.
    bool AviableToUse() const;

    static void Reflect(dv::TypeBuilder<Provision>& b);
};

} // namespace Duskvane::Behaviour::Inventory::Types
