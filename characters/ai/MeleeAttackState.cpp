/*
 * Each step drops a dead target, turns to the enemy and then leaves, waits or strikes. A strike
 * starts a timer that deals the damage later.
 */
#include "characters/ai/MeleeAttackState.h"

#include "characters/NPCController.h"
#include "characters/ai/Context.h"
#include "characters/ai/StateTimer.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Duskvane::AI {

void MeleeAttackState::Attack(Context& context, Factory lost, Factory chase) {
    NPCController& npc = context.NpcController();
    npc.CheckTargetDead();
    dv::NavMeshAgent* agent = npc.NavMeshAgent();
    if (!npc.EnemyTranform()) {
        // The agent's own turning is off during the fight, so both exits give it back for the next
        // state.
        if (agent) agent->updateRotation = true;
        context.SetState(lost());
        return;
    }
    if (agent) agent->updateRotation = false;
    npc.RotateToEnemy();
    // A blow under way is finished before reach is checked, so the chase can't cut it short.
    if (npc.IsAttackAnimationPlaying()) return;
    if (!npc.IsConvergencedToAttack()) {
        if (agent) agent->updateRotation = true;
        context.SetState(chase());
        return;
    }
    if (agent) {
        agent->SetVelocity(dv::Vector3::zero());
        agent->isStopped = true;
    }
    if (!npc.CapableAttack) {
        npc.PlayBeforeAttackAnimation();
        return;
    }
    npc.PlayAttackAnimation();
    npc.UpdateAttackCapableState();
    if (!damageTimer.IsRunning()) {
        damageTimer = StartStateTimer(context, *this, npc.AttackAnimationDelayToCauseDamage(), [&npc] {
            // Reach is tested again when the blow lands, so a target that has stepped away takes
            // no damage.
            if (npc.IsConvergencedToAttack()) npc.DecreaseHealthOfCurrentEnemy();
        });
    }
}

} // namespace Duskvane::AI
