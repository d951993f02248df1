/*
 * Adds cries to the shared chase step, which moves on to the attack or back to wandering.
 */
#include "characters/ai/BeastTargetConvergence.h"

#include "characters/BeastController.h"
#include "characters/ai/BeastAttack.h"
#include "characters/ai/BeastPacificWalk.h"
#include "characters/ai/Context.h"
#include "characters/ai/StateTimer.h"

namespace Duskvane::AI {

void BeastTargetConvergence::Handle(Context& context) {
    BeastController& beast = GetBeastContext(context).BeastController();
    // A new random interval starts only after the last timer has ended, so cries never overlap and
    // the first one also waits.
    if (!cryTimer.IsRunning())
        cryTimer = StartStateTimer(context, *this, beast.GetRandomTargetConvergenceSfxInterval(),
                                   [&beast] { beast.PlayTargetConvergenceSfx(); });
    Convergence(context, &MakeState<BeastPacificWalk>, &MakeState<BeastAttack>);
}

} // namespace Duskvane::AI
