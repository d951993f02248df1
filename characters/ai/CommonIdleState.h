// Base of the resting states: the enemy check that ends a rest.
#pragma once

#include "characters/ai/State.h"

namespace Duskvane::AI {

class CommonIdleState : public State {
public:
    /// When the character's enemy search finds a target, the context moves on to a new `chase`
    /// state and the result is true.
    bool CheckTargetConvergenceTransition(Context& context, Factory chase);
};

} // namespace Duskvane::AI
