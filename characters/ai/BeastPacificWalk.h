// A beast wandering at walking pace to a random point of its zone (or near itself), then resting.
#pragma once

#include "characters/ai/CommonIdleState.h"
#include "characters/ai/StepSfxInvoker.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace Duskvane::AI {

class BeastPacificWalk : public CommonIdleState {
public:
    BeastPacificWalk() : stepSfxInvoker(*this) {}
    void Handle(Context& context) override;
    const char* TypeName() const override { return "BeastPacificWalk"; }

private:
    std::optional<dv::Vector3> sitPosition; ///< the walking point
    StepSfxInvoker stepSfxInvoker;
};

} // namespace Duskvane::AI
