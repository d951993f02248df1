/*
 * Attacks from guard duty through the inherited melee step, handing it factories for the two
 * guarding states it may move to.
 */
#include "characters/ai/PeopleAttackAfterGuardingState.h"

#include "characters/ai/Context.h"
#include "characters/ai/ConvergenceGuardingState.h"
#include "characters/ai/GuardingState.h"

namespace Duskvane::AI {

void PeopleAttackAfterGuardingState::Handle(Context& context) {
    // The result is unused: the call throws std::logic_error when the context is not a person's.
    State::GetPeopleContext(context);
    Attack(context, &MakeState<GuardingState>, &MakeState<ConvergenceGuardingState>);
}

} // namespace Duskvane::AI
