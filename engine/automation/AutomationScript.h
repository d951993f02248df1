// A script of player actions for headless runs and smoke tests: at given frames press keys, touch
// or drag at screen points, click interface elements by path, move axes, take screenshots, quit;
// wait until something holds (with a watchdog), check the game's state, walk the player to an
// object, type a console command. The text format is described in docs/automation.md; one command
// per line:
//
//   10 press Space
//   +5 release Space
//   30 drag 100 200 400 200 steps 10
//   40 click Canvas/MainMenu/BtnContinue
//   +1 wait active PlayerRig timeout 20
//   +0 check phase >= 2
//   +0 repeat until alive:Wolf == 0 timeout 60
//   +0   click HUD/BtnAttack
//   +30 end
//   90 quit
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    Console, ///< a console command, run by the game's console
    Wait,    ///< holds the script until its condition is true
    Check,   ///< fails the run when its condition is false
    WalkTo,  ///< steers the player to an object with mouse motion and movement keys
    LookAt,  ///< turns the view onto an object with mouse motion
    Look,    ///< mouse motion by a number of pixels, as a hand turns the view
    Repeat,  ///< the lines up to its End run again and again until its condition holds
    End,     ///< closes a Repeat
};

/// What a wait or a check asks of the running game.
struct AutomationCondition {
    enum class Kind {
        Exists,    ///< an object at the path, active or not
        Active,    ///< an object at the path, active in the hierarchy
        TextShown, ///< an active text element whose text holds the words
        Near,      ///< two objects within a distance
        Compare,   ///< a named value of the game against a number or a word
    };
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    Kind kind = Kind::Exists;
    bool negated = false; ///< "not ..."
    std::string subject;  ///< the path, the words, the first object, or the value's name
    std::string argument; ///< near: the second object; compare: the value's argument ("item:Pipe")
    Op op = Op::Equal;
    std::string operand; ///< compare: what the value is compared with
    float distance = 0;  ///< near
    std::string source;  ///< the condition as written, for messages
};

struct AutomationCommand {
    int line = 0;      ///< in the script, for messages
    int64_t frame = 1; ///< 1 = the first frame run
    AutomationAction action = AutomationAction::Quit;
    KeyCode key = KeyCode::None;
    Vector2 from, to; ///< touch point, drag ends, mouse position, scroll delta
    int steps = 1;    ///< drag: frames of movement; touch: frames held
    int finger = 0;
    int button = 0;  ///< mouse button
    float value = 0; ///< axis value
    std::string
        text; ///< element path, axis name, gamepad name, screenshot file, console text, walk or look target
    AutomationCondition condition; ///< wait and check
    float timeout = 0; ///< wait, walk-to, look-at, repeat: seconds of unscaled time before the run fails
    bool run = false;  ///< walk-to: with the run key held
    size_t pair = 0;   ///< repeat: the index of its end; end: the index of its repeat
};

/// Splits a line into words at spaces and tabs; "double quotes" keep spaces. With `comments`, a
/// '#' that starts a word ends the line. False with the reason when a quote is left open.
bool SplitWords(std::string_view line, std::vector<std::string>& out, std::string& why, bool comments);

struct AutomationScript {
    static constexpr int64_t MaxFrame = 1'000'000'000; ///< some six months of frames at 60 a second
    static constexpr float DefaultTimeout = 30;
    static constexpr float MaxTimeout = 3600;

    std::vector<AutomationCommand> commands; ///< in script order

    /// Parses the script; on any bad line returns empty, with one "origin:line: ..." line per
    /// problem in `error`.
    static std::optional<AutomationScript> Parse(std::string_view text, std::string& error,
                                                 std::string_view origin = "script");
    /// The frame of the last effect (a tap's release counts), as if every wait held at once.
    int64_t LastFrame() const;
    /// The names of the game's values the waits and checks compare ("phase" of "phase >= 2").
    std::vector<std::pair<int, std::string>> ValueNames() const;
    /// The names of the game's finders the object paths start with ("nearest" of
    /// "nearest:Wolf/Head").
    std::vector<std::pair<int, std::string>> FinderNames() const;
};

} // namespace dv
