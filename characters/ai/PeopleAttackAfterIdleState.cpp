/*
 * Attacks through the inherited melee step, handing it factories for the idle and chasing states
 * it may move to.
 */
#include "characters/ai/PeopleAttackAfterIdleState.h"

#include "characters/ai/Context.h"
#include "characters/ai/PeopleIdleState.h"
#include "characters/ai/PeopleTargetConvergenceState.h"

namespace Duskvane::AI {

void PeopleAttackAfterIdleState::Handle(Context& context) {
    // The result is unused: the call throws std::logic_error when the context is not a person's.
    State::GetPeopleContext(context);
    Attack(context, &MakeState<PeopleIdleState>, &MakeState<PeopleTargetConvergenceState>);
}

} // namespace Duskvane::AI
