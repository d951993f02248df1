/*
 * Runs the shared chase step for a guard: a lost target returns it to guarding, one in reach
 * starts the attack.
 */
#include "characters/ai/ConvergenceGuardingState.h"

#include "characters/ai/Context.h"
#include "characters/ai/GuardingState.h"
#include "characters/ai/PeopleAttackAfterGuardingState.h"

namespace Duskvane::AI {

void ConvergenceGuardingState::Handle(Context& context) {
    State::GetPeopleContext(context);
    Convergence(context, &MakeState<GuardingState>, &MakeState<PeopleAttackAfterGuardingState>);
}

} // namespace Duskvane::AI
