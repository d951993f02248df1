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

// Before main: scene and template files name these layers, and the tools read them too.
[[maybe_unused]] static const bool installed = (Install(), true);

} // namespace Duskvane::GameLayers
