// A person striking its target, back to rest when it is lost.
#pragma once

#include "characters/ai/MeleeAttackState.h"

namespace Duskvane::AI {

class PeopleAttackAfterIdleState : public MeleeAttackState {
public:
    void Handle(Context& context) override;
    const char* TypeName() const override { return "PeopleAttackAfterIdleState"; }
};

} // namespace Duskvane::AI
