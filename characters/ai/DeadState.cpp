/*
 * Plays the death animation once, and separately decides when a corpse may be destroyed, from game
 * time and the player's distance.
 */
#include "characters/ai/DeadState.h"

#include "characters/NPCController.h"
#include "characters/ai/Context.h"
#include "engine/core/GameObject.h"
#include "world/GameTimeManager.h"

namespace Duskvane::AI {

void DeadState::Handle(Context& context) {
    if (wasDeadAnimationInvoked) return;
    wasDeadAnimationInvoked = true;
    context.NpcController().PlayDeadAnimation();
}

bool DeadState::CorpseRemovable(const NPCController& npc) {
    const GameTimeManager* clock = GameTimeManager::Instance();
    const dv::Transform* player = npc.PlayerTransform();
    if (!clock || !player || npc.Health() > 0) return false;
    const int64_t deadFor = clock->GameTime().SecondsSince(npc.TimeOfDead());
    // 30 game minutes are 1800 seconds: a corpse stays at 1799 and may go at 1800, if the player
    // is 50 or more away.
    return deadFor >= int64_t(removeCorpseMin) * 60 &&
           dv::Vector3::Distance(player->Position(), npc.GetTransform().Position()) >=
               minDistPlayerForRemoveCorpse;
}

bool DeadState::RemoveCorpseIfDue(NPCController& npc) {
    if (!CorpseRemovable(npc)) return false;
    // After a true result the caller must not touch npc again.
    dv::GameObject::DestroyImmediate(&npc.GetGameObject());
    return true;
}

} // namespace Duskvane::AI
