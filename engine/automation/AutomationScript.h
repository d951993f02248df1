// A script of player actions for headless runs and smoke tests: at given frames press keys, touch
// or drag at screen points, click interface elements by path, move axes, take screenshots, quit.
// The text format is described in docs/automation.md; one command per line:
//
//   10 press Space
//   +5 release Space
//   30 drag 100 200 400 200 steps 10
//   40 click Canvas/MainMenu/BtnContinue
//   90 quit
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

enum class AutomationAction {
    Press,
    Release,
    Tap, ///< key
    Touch,
    Drag,
    Click, ///< screen points, or an interface element by path
    Axis,  ///< named axis to a value
    MouseMove,
    MouseDown,
    MouseUp,
    Scroll,
    GamepadConnect,
    GamepadDisconnect,
    Screenshot,
    Quit,
};

struct AutomationCommand {
    int line = 0;      ///< in the script, for messages
    int64_t frame = 1; ///< 1 = the first frame run
    AutomationAction action = AutomationAction::Quit;
    KeyCode key = KeyCode::None;
    Vector2 from, to; ///< touch point, drag ends, mouse position, scroll delta
    int steps = 1;    ///< drag: frames of movement; touch: frames held
    int finger = 0;
    int button = 0;   ///< mouse button
    float value = 0;  ///< axis value
    std::string text; ///< element path, axis name, gamepad name or screenshot file
};

struct AutomationScript {
    static constexpr int64_t MaxFrame = 1'000'000'000; ///< some six months of frames at 60 a second

    std::vector<AutomationCommand> commands; ///< in script order

    /// Parses the script; on any bad line returns empty, with one "origin:line: ..." line per
    /// problem in `error`.
    static std::optional<AutomationScript> Parse(std::string_view text, std::string& error,
                                                 std::string_view origin = "script");
    int64_t LastFrame() const; ///< the frame of the last effect (a tap's release counts)
};

} // namespace dv
