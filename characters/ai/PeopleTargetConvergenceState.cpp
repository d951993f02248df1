/*
 * Chases through the inherited convergence step, handing it factories for the idle and attacking
 * states it may move to.
 */
#include "characters/ai/PeopleTargetConvergenceState.h"

#include "characters/ai/Context.h"
#include "characters/ai/PeopleAttackAfterIdleState.h"
#include "characters/ai/PeopleIdleState.h"

namespace Duskvane::AI {

void PeopleTargetConvergenceState::Handle(Context& context) {
    // The result is unused: the call throws std::logic_error when the context is not a person's.
    State::GetPeopleContext(context);
    Convergence(context, &MakeState<PeopleIdleState>, &MakeState<PeopleAttackAfterIdleState>);
}

} // namespace Duskvane::AI
