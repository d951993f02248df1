// A beast resting for a random while before it wanders on; an enemy ends the rest at once.
#pragma once

#include "characters/ai/CommonIdleState.h"
#include "engine/core/Component.h"

namespace Duskvane::AI {

class BeastIdleState : public CommonIdleState {
public:
    void Handle(Context& context) override;
    const char* TypeName() const override { return "BeastIdleState"; }

private:
    dv::RoutineHandle idleTimer;
    bool timerStarted = false;
};

} // namespace Duskvane::AI
