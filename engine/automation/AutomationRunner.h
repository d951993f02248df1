// Plays an automation script into an engine: input actions are injected just before the input of
// their frame is latched (so "10 press Space" is GetKeyDown in frame 10), screenshots and quitting
// happen at the end of their frame. Problems while running (an element path that names nothing)
// are logged with the script line and kept in Errors().
#pragma once

#include "engine/automation/AutomationScript.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"

#include <functional>
#include <string>
#include <vector>

namespace dv {

class InputSystem;

class AutomationRunner : public EngineSystem, public InputSource {
public:
    /// The runner of `engine`, made on first use and fed into the engine's input.
    static AutomationRunner& Of(Engine& engine);

    /// Replaces whatever ran before. Frames are the engine's frame count; commands whose frame has
    /// passed already run on the next frame.
    void Load(const AutomationScript& script, std::string origin = "script");
    bool Finished() const { return nextInput_ >= input_.size() && nextEnd_ >= atEnd_.size(); }
    const std::vector<std::string>& Errors() const { return errors_; }

    /// Saves the frame just drawn to a file; set by the front end. Without one, screenshots are
    /// skipped with a note in the log (a headless run draws nothing).
    std::function<bool(const std::string& file)> screenshotHandler;

    void PumpInput(InputSystem& input, int64_t frame) override;
    void EndFrame() override;

private:
    enum class StepKind {
        Key,
        Touch,
        ClickPress,
        Axis,
        MouseMove,
        MouseButton,
        Scroll,
        Gamepad,
        Screenshot,
        Quit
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
    };
    void Add(const AutomationCommand& c, Step step, int64_t frame);
    void Run(InputSystem& input, const Step& step);
    void Fail(int line, const std::string& message);
    bool ElementCentre(const std::string& path, Vector2& centre, std::string& why) const;

    std::string origin_;
    std::vector<Step> input_; ///< sorted by frame, script order within a frame
    std::vector<Step> atEnd_; ///< screenshots and quit
    size_t nextInput_ = 0, nextEnd_ = 0;
    std::vector<std::string> errors_;
};

/// Reads and parses the script at `path` and runs it in `engine` from its next frame. On a
/// missing or broken file returns false with the reason (every bad line) in `error`.
bool InstallAutomationScript(Engine& engine, const std::string& path, std::string& error);

} // namespace dv
