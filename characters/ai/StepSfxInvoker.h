// Footsteps of a moving state: one per interval of the character's walking or running pace, and
// none once the state that made the invoker has been left.
#pragma once

#include "engine/core/Component.h"

namespace Duskvane::AI {

class Context;
class State;

class StepSfxInvoker {
public:
    explicit StepSfxInvoker(const State& owner) : state(owner) {}

    /// Called every frame while moving: starts the next footstep's wait unless one is running.
    void PlayStepSfx(Context& context);

private:
    const State& state;
    dv::RoutineHandle routine;
};

} // namespace Duskvane::AI
