#include "core/GameLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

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
    // Aim colliders are only for the look's ray: they meet nothing, not even the body inside them.
    for (int layer = 0; layer < dv::Layers::Count; ++layer)
        dv::Physics::IgnoreLayerCollision(AimCollider, layer);
}

} // namespace Duskvane::GameLayers
