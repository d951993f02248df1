// A guard striking its target, back to its point when it is lost.
#pragma once

#include "characters/ai/MeleeAttackState.h"

namespace Duskvane::AI {

class PeopleAttackAfterGuardingState : public MeleeAttackState {
public:
    void Handle(Context& context) override;
    const char* TypeName() const override { return "PeopleAttackAfterGuardingState"; }
};

} // namespace Duskvane::AI
