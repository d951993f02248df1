/*
 * Registers the recovery amount and tells whether using the item would help.
 */
#include "items/Provision.h"

#include "engine/assets/ComponentRegistry.h"
#include "items/PlayerRequests.h"

namespace Duskvane::Behaviour::Inventory::Types {

void Provision::Reflect(dv::TypeBuilder<Provision>& b) {
    b.Inherit<Item>().Field("HealthRecovery", &Provision::HealthRecovery);
}

// Measured against the maximum the stats report: 80 of 80 is refused.
bool Provision::AviableToUse() const {
    const auto health = PlayerRequests::Health();
    return HealthRecovery > 0 && health && health->value < health->max;
}

} // namespace Duskvane::Behaviour::Inventory::Types
