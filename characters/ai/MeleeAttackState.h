// Base of the striking states: stand, face the target and strike at the blow interval; the damage
// lands after the blow's delay only if the target is still in reach and in front.
#pragma once

#include "characters/ai/State.h"
#include "engine/core/Component.h"

namespace Duskvane::AI {

class MeleeAttackState : public State {
public:
    /// One step of the fight; `lost` follows when no target is left, `chase` when it is out of reach.
    void Attack(Context& context, Factory lost, Factory chase);

protected:
    dv::RoutineHandle damageTimer;
};

} // namespace Duskvane::AI
