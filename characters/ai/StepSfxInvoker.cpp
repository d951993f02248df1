/*
 * Paces footsteps with a state timer: the sound comes at the end of each wait, and a running wait
 * blocks another.
 */
#include "characters/ai/StepSfxInvoker.h"

#include "characters/NPCController.h"
#include "characters/ai/Context.h"
#include "characters/ai/StateTimer.h"

namespace Duskvane::AI {

void StepSfxInvoker::PlayStepSfx(Context& context) {
    if (routine.IsRunning()) return;
    NPCController& npc = context.NpcController();
    // The interval is read afresh for each step, so a change of pace applies from the next wait.
    routine = StartStateTimer(context, state, npc.GetStepsSfxInterval(), [&npc] { npc.PlayStepSfx(); });
}

} // namespace Duskvane::AI
