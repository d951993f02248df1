/*
 * Reads the stick axes afresh at each call and keeps nothing; vertical turning is halved, so an
 * axis value of 1 gives 0.5.
 */
#include "player/GamepadControll.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"

namespace Duskvane {

dv::Vector2 GamepadControll::NormalizedMovement() const {
    return {dv::Input::GetAxis("GamepadHorizontalMovement"), dv::Input::GetAxis("GamepadVerticalMovement")};
}

dv::Vector2 GamepadControll::NormalizedRotation() const {
    return {dv::Input::GetAxis("GamepadHorizontalRotation"),
            0.5f * dv::Input::GetAxis("GamepadVerticalRotation")};
}

} // namespace Duskvane
