/*
 * Picks one point, walks to it over many steps and then rests; each step first checks for an
 * enemy, which turns the walk into a chase.
 */
#include "characters/ai/BeastPacificWalk.h"

#include "characters/BeastController.h"
#include "characters/ai/BeastIdleState.h"
#include "characters/ai/BeastTargetConvergence.h"
#include "characters/ai/Context.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Duskvane::AI {

void BeastPacificWalk::Handle(Context& context) {
    BeastController& beast = GetBeastContext(context).BeastController();
    if (CheckTargetConvergenceTransition(context, &MakeState<BeastTargetConvergence>)) return;
    // If no point is returned, the next step asks again.
    if (!sitPosition) {
        sitPosition = beast.GetRandomPointAroundOrInSpawnZone();
        return;
    }
    dv::NavMeshAgent* agent = beast.NavMeshAgent();
    const dv::Vector3 own = beast.GetTransform().Position();
    const float stopping = agent ? agent->stoppingDistance : 0.0f;
    // Height is ignored: from (0, 5, 0) to (3, 0, 4) counts as 5. The larger limit is used because
    // the agent may halt at its stopping distance, short of the point.
    if (dv::Vector3::Distance(dv::Vector3(own.x, 0, own.z), dv::Vector3(sitPosition->x, 0, sitPosition->z)) <=
        std::max(stopping, BeastController::arrivalTolerance)) {
        context.SetState(std::make_shared<BeastIdleState>());
        return;
    }
    beast.SetSpeed(false);
    beast.PlayRunAnimation();
    if (agent) {
        agent->isStopped = false;
        agent->SetDestination(*sitPosition);
    }
    stepSfxInvoker.PlayStepSfx(context);
}

} // namespace Duskvane::AI
