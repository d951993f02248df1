/*
 * Rests until a random timer starts the walk, or until the enemy check, made on every step, starts
 * the chase.
 */
#include "characters/ai/BeastIdleState.h"

#include "characters/BeastController.h"
#include "characters/ai/BeastPacificWalk.h"
#include "characters/ai/BeastTargetConvergence.h"
#include "characters/ai/Context.h"
#include "characters/ai/StateTimer.h"

namespace Duskvane::AI {

void BeastIdleState::Handle(Context& context) {
    BeastController& beast = GetBeastContext(context).BeastController();
    beast.PlayStayAnimation();
    // Handle runs repeatedly, so the flag keeps the rest to a single timer.
    if (!timerStarted) {
        timerStarted = true;
        idleTimer = StartStateTimer(context, *this, beast.GetRandomTimeToIdle(),
                                    [&context] { context.SetState(std::make_shared<BeastPacificWalk>()); });
    }
    if (CheckTargetConvergenceTransition(context, &MakeState<BeastTargetConvergence>))
        beast.StopRoutine(idleTimer);
}

} // namespace Duskvane::AI
