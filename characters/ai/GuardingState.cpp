/*
 * Each step looks for enemies first, then resets the agent once, and from then on walks to the
 * guard point or holds it. An enemy leads to the guard's chase, a missing guard point to idling.
 */
#include "characters/ai/GuardingState.h"

#include "characters/PeopleController.h"
#include "characters/ai/Context.h"
#include "characters/ai/ConvergenceGuardingState.h"
#include "characters/ai/PeopleIdleState.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Duskvane::AI {

void GuardingState::Handle(Context& context) {
    PeopleController& person = GetPeopleContext(context).PeopleController();
    if (person.SetEnemyTransformIfItsNear()) {
        context.SetState(std::make_shared<ConvergenceGuardingState>());
        return;
    }
    if (!wasNavmeshReset) {
        // Off for one frame: the next access switches it on again, which drops the old path.
        wasNavmeshReset = true;
        // Reads the handle directly, since NavMeshAgent() would switch the agent on again.
        if (dv::NavMeshAgent* agent = person.npcAgent.Get()) agent->SetEnabled(false);
        return;
    }
    dv::NavMeshAgent* agent = person.NavMeshAgent();
    const auto guard = person.PointToGuardPosition();
    if (!guard) {
        context.SetState(std::make_shared<PeopleIdleState>());
        if (agent) {
            agent->isStopped = false;
            // Its own position as destination ends the walk to the former point.
            agent->SetDestination(person.GetTransform().Position());
        }
        return;
    }
    // The path is requested again only when the guard point has moved by more than 0.01, not on
    // every step.
    if (agent && (!agent->HasDestination() || dv::Vector3::Distance(agent->Destination(), *guard) > 0.01f)) {
        agent->isStopped = false;
        agent->SetDestination(*guard);
    }
    person.SetSpeed(true);
    if (person.DoneGuardTargetPosition()) {
        person.PlayStayAnimation();
        dv::Transform& transform = person.GetTransform();
        transform.SetPosition(*guard);
        // Turns by a share of the remaining angle: a 0.02 s frame gives 0.1, a tenth of what is
        // left.
        transform.SetRotation(dv::Quaternion::Slerp(transform.Rotation(), person.PointToGuardRotation,
                                                    dv::Time::DeltaTime() * 5));
    } else {
        stepSfxInvoker.PlayStepSfx(context);
        person.PlayRunAnimation();
    }
}

} // namespace Duskvane::AI
