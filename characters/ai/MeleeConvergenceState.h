// Base of the chasing states: run at the target, turning on the spot before closing in when it is
// near, until it is in reach and in front (strike) or gone (give up).
#pragma once

#include "characters/ai/State.h"
#include "characters/ai/StepSfxInvoker.h"

namespace Duskvane::AI {

class MeleeConvergenceState : public State {
public:
    MeleeConvergenceState() : stepSfxInvoker(*this) {}

    /// One step of the chase; `lost` follows when no target is left, `attack` when it is in reach.
    void Convergence(Context& context, Factory lost, Factory attack);

protected:
    StepSfxInvoker stepSfxInvoker;
};

} // namespace Duskvane::AI
