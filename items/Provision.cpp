#include "items/Provision.h"

#include "engine/assets/ComponentRegistry.h"
#include "player/PlayerStats.h"

namespace Duskvane::Behaviour::Inventory::Types {

void Provision::Reflect(dv::TypeBuilder<Provision>& b) {
    b.Inherit<Item>().Field("HealthRecovery", &Provision::HealthRecovery);
}

bool Provision::AviableToUse() const {
    const PlayerStats* stats = PlayerStats::Instance();
    return HealthRecovery > 0 && stats && stats->Health() < PlayerStats::maxHealth;
}

} // namespace Duskvane::Behaviour::Inventory::Types
