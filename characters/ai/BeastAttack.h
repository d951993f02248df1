// A beast striking its target, back to wandering when it is lost.
#pragma once

#include "characters/ai/MeleeAttackState.h"

namespace Duskvane::AI {

class BeastAttack : public MeleeAttackState {
public:
    void Handle(Context& context) override;
    const char* TypeName() const override { return "BeastAttack"; }
};

} // namespace Duskvane::AI
