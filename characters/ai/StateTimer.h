// Timers of AI states. They run as routines on the character (so they end with it) and act only if
// the state that started them is still the current one when they expire.
#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace Duskvane::AI {

class Context;
class State;

/// After `seconds` of scaled time, runs `action` if `owner` is still the context's state.
dv::RoutineHandle StartStateTimer(Context& context, const State& owner, float seconds,
                                  std::function<void()> action);

} // namespace Duskvane::AI
