// What the game asks of the player's devices this frame: keys, the mouse, touches, axes and
// gamepads. Reads the current engine's InputSystem; with no engine everything reads as idle.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace dv {

class Input {
public:
    static constexpr int kMouseFingerId = -1; ///< the finger id of the mouse as a touch

    static bool GetKey(KeyCode key);     ///< held
    static bool GetKeyDown(KeyCode key); ///< went down this frame
    static bool GetKeyUp(KeyCode key);   ///< came up this frame
    static bool AnyKey();
    static bool AnyKeyDown();

    static bool GetMouseButton(int button); ///< 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition(); ///< pixels from the bottom-left
    static Vector2 MouseScrollDelta();
    /// Pixels the captured mouse moved this frame (y up); zero while the cursor is free.
    static Vector2 MouseMotion();
    static bool MouseAsTouch(); ///< the left button held is also a touch
    static void SetMouseAsTouch(bool on);

    static int TouchCount();
    /// The touch at `index` (0..TouchCount()-1); out of range logs an error and gives an ended touch.
    static Touch GetTouch(int index);
    static std::vector<Touch> Touches();

    /// Named axis from the input configuration; an unknown name logs an error once and reads 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    /// One entry per gamepad slot; an empty name is a slot whose pad was unplugged.
    static std::vector<std::string> GetJoystickNames();
    static std::string InputString(); ///< text typed this frame
};

} // namespace dv
