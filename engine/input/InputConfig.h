// The input configuration: named axes and what drives them (keys, the mouse, gamepad sticks), with
// dead zones, scales and inversion. Several entries may share a name; the axis then reads the
// entry with the largest value. Loaded from the XML asset "Input/InputManager":
//
//   <InputManager>
//     <Axis name="GamepadHorizontalMovement" type="joystick" axis="0" dead="0.19" scale="1"/>
//     <Axis name="GamepadHorizontalMovement" type="keys" positive="D" negative="A" gravity="3"
//     sensitivity="3" snap="true"/> <Axis name="LookX" type="mouse" axis="0" scale="0.1" invert="false"/>
//   </InputManager>
//
// Joystick axes are numbered as game controllers report them: 0 left stick X, 1 left stick Y (down
// is positive), 2 right stick X, 3 right stick Y, 4 and 5 the triggers; joystick="0" reads any pad,
// 1.. one pad. Mouse axes: 0 X movement, 1 Y movement (pixels per frame), 2 the wheel.
#pragma once

#include "engine/input/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

enum class InputAxisType { Keys, Mouse, Joystick };

struct InputAxisDef {
    std::string name;
    InputAxisType type = InputAxisType::Keys;
    KeyCode positive = KeyCode::None, negative = KeyCode::None;
    KeyCode altPositive = KeyCode::None, altNegative = KeyCode::None;
    float gravity = 3;     ///< keys: units per second back to 0 when released; 0 = at once
    float sensitivity = 3; ///< keys: units per second toward -1 or 1 when held; 0 = at once
    bool snap = false;     ///< keys: pressing the other way jumps through 0 at once
    float dead = 0;        ///< joystick: values below this read as 0, the rest is rescaled from 0
    float scale = 1;       ///< multiplies the final value
    bool invert = false;
    int axis = 0;     ///< joystick or mouse axis number
    int joystick = 0; ///< 0 = any pad, 1.. = that pad
};

struct InputConfig {
    std::vector<InputAxisDef> axes;

    /// Parses the XML text; null with `error` ("origin:line: ...") on failure.
    static std::optional<InputConfig> Parse(std::string_view text, std::string_view origin,
                                            std::string& error);
    bool HasAxis(std::string_view name) const;
};

} // namespace dv
