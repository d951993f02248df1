/*
 * Runs the shared melee step for a beast: a lost target leads to wandering, one out of reach to
 * the chase.
 */
#include "characters/ai/BeastAttack.h"

#include "characters/ai/BeastPacificWalk.h"
#include "characters/ai/BeastTargetConvergence.h"
#include "characters/ai/Context.h"

namespace Duskvane::AI {

void BeastAttack::Handle(Context& context) {
    State::GetBeastContext(context);
    Attack(context, &MakeState<BeastPacificWalk>, &MakeState<BeastTargetConvergence>);
}

} // namespace Duskvane::AI
