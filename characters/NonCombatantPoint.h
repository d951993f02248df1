// A place of a peaceful character's daily routine: its position and facing are where the character
// stands, sits or sleeps. Its marker mesh shows only in the editor's view of the data; the game
// hides it the first time the point is switched on.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeBuilder.h"

namespace Duskvane {

class NonCombatantPoint : public MyBehaviour {
public:
    enum class TypeActionOnPoint { Staying = 0, Sitting = 1, Sleeping = 2 };

    TypeActionOnPoint actionOnPoint = TypeActionOnPoint::Staying;

    TypeActionOnPoint ActionOnPoint() const { return actionOnPoint; }

    void OnEnable() override;
    static void Reflect(dv::TypeBuilder<NonCombatantPoint>& b);

private:
    bool markerHidden = false;
};

DV_ENUM_NAMES(NonCombatantPoint::TypeActionOnPoint,
              {"Staying", NonCombatantPoint::TypeActionOnPoint::Staying},
              {"Sitting", NonCombatantPoint::TypeActionOnPoint::Sitting},
              {"Sleeping", NonCombatantPoint::TypeActionOnPoint::Sleeping})

} // namespace Duskvane
