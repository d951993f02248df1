// A person chasing its target from rest.
#pragma once

#include "characters/ai/MeleeConvergenceState.h"

namespace Duskvane::AI {

class PeopleTargetConvergenceState : public MeleeConvergenceState {
public:
    void Handle(Context& context) override;
    const char* TypeName() const override { return "PeopleTargetConvergenceState"; }
};

} // namespace Duskvane::AI
