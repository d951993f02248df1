/*
 * Each step updates the target, then either steers toward it or hands over to the next state. Far
 * off the agent turns the character; when near, the turning is done here.
 */
#include "characters/ai/MeleeConvergenceState.h"

#include "characters/NPCController.h"
#include "characters/ai/Context.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Duskvane::AI {

void MeleeConvergenceState::Convergence(Context& context, Factory lost, Factory attack) {
    NPCController& npc = context.NpcController();
    // These checks come before the target is read, so one they drop counts as lost in this same
    // step.
    npc.CheckTargetDead();
    npc.CheckEnemyInSafeZone();
    npc.ResetEnemyIfSpawnZone();
    dv::Transform* target = npc.EnemyTranform();
    dv::NavMeshAgent* agent = npc.NavMeshAgent();
    if (target && !npc.IsConvergencedToAttack()) {
        npc.PlayRunAnimation();
        npc.SetSpeed(true);
        stepSfxInvoker.PlayStepSfx(context);
        const dv::Vector3 own = npc.GetTransform().Position();
        dv::Vector3 destination = target->Position();
        const bool near =
            dv::Vector3::Distance(own, destination) <= npc.DistanceToManualRotationWhenTargetConvergence();
        if (agent) agent->updateRotation = !near;
        if (near) {
            npc.RotateToEnemy();
            // Its own position as destination holds the character in place until it faces the
            // enemy.
            if (!npc.IsLookingAtEnemy()) destination = own; // turn on the spot first
        }
        if (agent) {
            agent->isStopped = false;
            agent->SetDestination(destination);
        }
        return;
    }
    // Turning goes back to the agent, as the near branch may have switched it off.
    if (agent) agent->updateRotation = true;
    context.SetState(target ? attack() : lost());
}

} // namespace Duskvane::AI
