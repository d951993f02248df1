// A beast charging its target, crying out now and then.
#pragma once

#include "characters/ai/MeleeConvergenceState.h"

namespace Duskvane::AI {

class BeastTargetConvergence : public MeleeConvergenceState {
public:
    void Handle(Context& context) override;
    const char* TypeName() const override { return "BeastTargetConvergence"; }

private:
    dv::RoutineHandle cryTimer;
};

} // namespace Duskvane::AI
