// A guard chasing its target; it goes back to its point when the target is lost.
#pragma once

#include "characters/ai/MeleeConvergenceState.h"

namespace Duskvane::AI {

class ConvergenceGuardingState : public MeleeConvergenceState {
public:
    void Handle(Context& context) override;
    const char* TypeName() const override { return "ConvergenceGuardingState"; }
};

} // namespace Duskvane::AI
