// The gamepad's two sticks as the player's movement and turn, read from the input configuration's
// axes (whose scale sets the turn speed in degrees per second).
#pragma once

#include "core/MyBehaviour.h"
#include "engine/math/Vector2.h"

namespace Duskvane {

class GamepadControll : public MyBehaviour {
public:
    /// ("GamepadHorizontalMovement", "GamepadVerticalMovement").
    dv::Vector2 NormalizedMovement() const;
    /// ("GamepadHorizontalRotation", 0.5 x "GamepadVerticalRotation").
    dv::Vector2 NormalizedRotation() const;
};

} // namespace Duskvane
