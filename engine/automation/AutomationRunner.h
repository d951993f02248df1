// Plays an automation script into an engine: input actions are injected just before the input of
// their frame is latched (so "10 press Space" is GetKeyDown in frame 10), screenshots and quitting
// happen at the end of their frame. A wait holds the rest of the script until its condition is
// true, and everything after it moves later by the frames it waited; a wait that runs out of time,
// a check that is false, a console command the game refuses or a walk that never arrives fails the
// run: the script stops, the game quits after that frame and Failure() names the line. Lesser
// problems (an element path that names nothing) are logged with the script line and kept in
// Errors().
#pragma once

#include "engine/automation/AutomationScript.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dv {

class InputSystem;
class GameObject;

class AutomationRunner : public EngineSystem, public InputSource {
public:
    /// Runs a console command; false (with the reason in `reply`) when the game refused it.
    using ConsoleHandler = std::function<bool(const std::string& command, std::string& reply)>;
    /// A value of the running game as text ("12", "l2_forest"), or none when it has none now (no
    /// player in the menu). `argument` is what follows the name's colon ("Pipe" of "item:Pipe").
    using ValueReader = std::function<std::optional<std::string>(const std::string& argument)>;
    /// The object a path's first part "NAME:ARGUMENT" names ("nearest:Wolf"), found by the game
    /// each time the path is resolved; null when there is none now.
    using ObjectFinder = std::function<GameObject*(const std::string& argument)>;

    /// The runner of `engine`, made on first use and fed into the engine's input.
    static AutomationRunner& Of(Engine& engine);

    AutomationRunner(); ///< knows the values "scene" and "frame"

    /// Replaces whatever ran before. Frames are the engine's frame count; commands whose frame has
    /// passed already run on the next frame.
    void Load(const AutomationScript& script, std::string origin = "script");
    bool Finished() const;
    const std::vector<std::string>& Errors() const { return errors_; }
    /// The problem that stopped the run ("origin:line: ..."); empty while it has not failed.
    const std::string& Failure() const { return failure_; }
    bool Failed() const { return !failure_.empty(); }

    /// Saves the frame just drawn to a file; set by the front end. Without one, screenshots are
    /// skipped with a note in the log (a headless run draws nothing).
    std::function<bool(const std::string& file)> screenshotHandler;
    /// Set by the game; without one a console command fails the run.
    ConsoleHandler consoleHandler;
    /// The object the player moves and turns (walk-to); set by the game.
    std::string playerObject;

    void SetValue(const std::string& name, ValueReader reader);
    bool HasValue(const std::string& name) const { return values_.count(name) != 0; }
    std::vector<std::string> ValueNames() const;
    void SetFinder(const std::string& name, ObjectFinder finder);
    bool HasFinder(const std::string& name) const { return finders_.count(name) != 0; }
    std::vector<std::string> FinderNames() const;
    /// The condition now: true or false, or none with the reason when it cannot be told (an
    /// unknown value); `now` describes what was found, for messages.
    std::optional<bool> Evaluate(const AutomationCondition& condition, std::string& now) const;

    void PumpInput(InputSystem& input, int64_t frame) override;
    void EndFrame() override;

private:
    enum class StepKind {
        Key,
        Touch,
        ClickPress,
        Axis,
        MouseMove,
        MouseMotion,
        MouseButton,
        Scroll,
        Gamepad,
        Screenshot,
        Quit,
        Console,
        Check,
        Hold, ///< a wait, a walk, a repeat or its end: the next part of the script starts when it is done
    };
    struct Step {
        int64_t frame = 0;
        int line = 0;
        StepKind kind = StepKind::Quit;
        KeyCode key = KeyCode::None;
        bool down = false;
        int id = 0; ///< finger or mouse button
        Vector2 point;
        TouchPhase phase = TouchPhase::Began;
        float value = 0;
        std::string text;
        size_t command = 0; ///< Hold, Check: its command in the script
    };
    /// The wait or walk the script is held by.
    struct Holding {
        size_t command = 0;
        int64_t frame = 0;  ///< the frame it was due in
        double started = 0; ///< unscaled time when it started
        // walk-to
        std::vector<Vector3> corners;
        size_t corner = 0;
        int64_t pathFrame = -1000;
        float degreesPerPixel = 0; ///< learnt from how far the first motions turned the player
        float lastYaw = 0, lastMotion = 0;
        float pitchPerPixel = 0; ///< look-at: the same for looking up and down
        float lastPitch = 0, lastMotionY = 0;
        int pitchStuck = 0; ///< frames the mouse moved up or down and the view tilted no further
        bool moving = false;
        bool jumped = false;     ///< Space went down last frame
        bool sawRunning = false; ///< the game ran during the walk (was not stopped by a screen)
        bool sawTarget = false;  ///< the target was there once (a monster that has since died)
        Vector3 progressAt;
        double progressTime = 0;
        // repeat and end: where the script goes on, and the frame of the script that is now
        size_t next = 0;
        int64_t anchor = 0;
    };
    void Add(const AutomationCommand& c, Step step, int64_t frame);
    void LoadPart(size_t first); ///< commands from `first` up to the next hold, moved by `shift_`
    void Resume(int64_t frame);  ///< the hold is over: the script goes on after it
    void Run(InputSystem& input, const Step& step);
    void Fail(int line, const std::string& message);
    void Stop(int line, const std::string& message); ///< fails the run
    bool Resolve(const std::string& path, GameObject*& found, std::string& why) const;
    bool ElementCentre(const std::string& path, Vector2& centre, std::string& why) const;
    /// True when the hold is over (or the run failed).
    bool Advance(InputSystem& input, Holding& hold, int64_t frame);
    bool Walk(InputSystem& input, Holding& hold, int64_t frame);
    bool Look(InputSystem& input, Holding& hold);
    bool Loop(Holding& hold); ///< a repeat or its end: decides where the script goes on
    void ReleaseWalkKeys(InputSystem& input, const AutomationCommand& c, Holding& hold);

    std::string origin_;
    std::vector<AutomationCommand> commands_;
    size_t nextPart_ = 0;                  ///< the first command not loaded yet
    int64_t shift_ = 0;                    ///< frames the part loaded last runs later than written
    std::map<size_t, double> loopStarted_; ///< unscaled time when each running repeat began
    std::vector<Step> input_;              ///< sorted by frame, script order within a frame
    std::vector<Step> atEnd_;              ///< screenshots and quit
    size_t nextInput_ = 0, nextEnd_ = 0;
    std::optional<Holding> holding_;
    std::vector<std::string> errors_;
    std::string failure_;
    std::map<std::string, ValueReader> values_;
    std::map<std::string, ObjectFinder> finders_;
};

/// Reads and parses the script at `path` and runs it in `engine` from its next frame. On a
/// missing or broken file, or one that compares a value the game does not have or names objects
/// through a finder it does not have, returns false
/// with the reason (every bad line) in `error`.
bool InstallAutomationScript(Engine& engine, const std::string& path, std::string& error);

} // namespace dv
