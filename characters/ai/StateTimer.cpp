/*
 * Waits in a routine owned by the character, then runs the action if the starting state is still
 * current.
 */
#include "characters/ai/StateTimer.h"

#include "characters/NPCController.h"
#include "characters/ai/Context.h"

namespace Duskvane::AI {

namespace {
// Takes the serial by value rather than the state, which may be destroyed during the wait.
dv::Routine RunStateTimer(Context* context, uint64_t serial, float seconds, std::function<void()> action) {
    co_await dv::WaitForSeconds(seconds);
    if (context->IsCurrent(serial)) action();
}
} // namespace

dv::RoutineHandle StartStateTimer(Context& context, const State& owner, float seconds,
                                  std::function<void()> action) {
    return context.NpcController().StartRoutine(
        RunStateTimer(&context, owner.Serial(), seconds, std::move(action)));
}

} // namespace Duskvane::AI
