// A person walking to its guard point and holding it with the guard facing, watching for enemies.
#pragma once

#include "characters/ai/State.h"
#include "characters/ai/StepSfxInvoker.h"

namespace Duskvane::AI {

class GuardingState : public State {
public:
    GuardingState() : stepSfxInvoker(*this) {}
    void Handle(Context& context) override;
    const char* TypeName() const override { return "GuardingState"; }

private:
    StepSfxInvoker stepSfxInvoker;
    bool wasNavmeshReset = false;
};

} // namespace Duskvane::AI
