#include "core/GameLayers.h"

#include "engine/core/Layers.h"

namespace Duskvane::GameLayers {

void Install() {
    dv::Layers::SetLayerName(Cave, "Cave");
    dv::Layers::SetLayerName(NPC, "NPC");
    dv::Layers::SetLayerName(Player, "Player");
    dv::Layers::SetLayerName(Plant, "Plant");
    dv::Layers::SetLayerName(Items, "Items");
    dv::Layers::SetLayerName(EnemyRagdoll, "EnemyRagdoll");
    dv::Layers::SetLayerName(NonCombatant, "NonCombatant");
    dv::Layers::SetLayerName(Corpse, "Corpse");
    dv::Layers::SetLayerName(AimCollider, "AimCollider");
}

} // namespace Duskvane::GameLayers
