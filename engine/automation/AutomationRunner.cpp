#include "engine/automation/AutomationRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OnDemandSystem.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Paths.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace dv {

AutomationRunner& AutomationRunner::Of(Engine& engine) {
    AutomationRunner& runner = OnDemandSystem<AutomationRunner>(engine);
    InputSystem::Of(engine).AddSource(&runner);
    return runner;
}

void AutomationRunner::Add(const AutomationCommand& c, Step step, int64_t frame) {
    step.frame = frame;
    step.line = c.line;
    (step.kind == StepKind::Screenshot || step.kind == StepKind::Quit ? atEnd_ : input_)
        .push_back(std::move(step));
}

void AutomationRunner::Load(const AutomationScript& script, std::string origin) {
    origin_ = std::move(origin);
    input_.clear();
    atEnd_.clear();
    nextInput_ = nextEnd_ = 0;
    errors_.clear();
    for (const AutomationCommand& c : script.commands) {
        const int64_t f = c.frame;
        Step s; // for the commands that are one step
        s.kind = StepKind::Key;
        s.id = c.finger;
        s.point = c.from;
        s.value = c.value;
        s.text = c.text;
        auto key = [&](int64_t at, bool down) {
            Step k;
            k.kind = StepKind::Key;
            k.key = c.key;
            k.down = down;
            Add(c, k, at);
        };
        auto touch = [&](int64_t at, Vector2 point, TouchPhase phase) {
            Step t;
            t.kind = StepKind::Touch;
            t.id = c.finger;
            t.point = point;
            t.phase = phase;
            Add(c, t, at);
        };
        switch (c.action) {
        case AutomationAction::Press:
            key(f, true);
            break;
        case AutomationAction::Release:
            key(f, false);
            break;
        case AutomationAction::Tap:
            key(f, true);
            key(f + 1, false);
            break;
        case AutomationAction::Touch:
            touch(f, c.from, TouchPhase::Began);
            touch(f + c.steps, c.from, TouchPhase::Ended);
            break;
        case AutomationAction::Drag:
            touch(f, c.from, TouchPhase::Began);
            for (int i = 1; i <= c.steps; ++i)
                touch(f + i, Vector2::Lerp(c.from, c.to, float(i) / float(c.steps)), TouchPhase::Moved);
            touch(f + c.steps + 1, c.to, TouchPhase::Ended);
            break;
        case AutomationAction::Click:
            s.kind = StepKind::ClickPress;
            break;
        case AutomationAction::Axis:
            s.kind = StepKind::Axis;
            break;
        case AutomationAction::MouseMove:
            s.kind = StepKind::MouseMove;
            break;
        case AutomationAction::MouseDown:
        case AutomationAction::MouseUp:
            s.kind = StepKind::MouseButton;
            s.id = c.button;
            s.down = c.action == AutomationAction::MouseDown;
            break;
        case AutomationAction::Scroll:
            s.kind = StepKind::Scroll;
            break;
        case AutomationAction::GamepadConnect:
        case AutomationAction::GamepadDisconnect:
            s.kind = StepKind::Gamepad;
            s.down = c.action == AutomationAction::GamepadConnect;
            break;
        case AutomationAction::Screenshot:
            s.kind = StepKind::Screenshot;
            break;
        case AutomationAction::Quit:
            s.kind = StepKind::Quit;
            break;
        }
        if (s.kind != StepKind::Key && s.kind != StepKind::Touch) Add(c, s, f); // the single-step commands
    }
    auto byFrame = [](const Step& a, const Step& b) { return a.frame < b.frame; };
    std::stable_sort(input_.begin(), input_.end(), byFrame);
    std::stable_sort(atEnd_.begin(), atEnd_.end(), byFrame);
    const int64_t now = Time::FrameCount();
    if ((!input_.empty() && input_.front().frame <= now) || (!atEnd_.empty() && atEnd_.front().frame <= now))
        Log::Warning("automation ", origin_, ": commands for frames up to ", now, " run late, on frame ",
                     now + 1);
}

void AutomationRunner::Fail(int line, const std::string& message) {
    errors_.push_back(origin_ + ":" + std::to_string(line) + ": " + message);
    Log::Error("automation ", errors_.back());
}

bool AutomationRunner::ElementCentre(const std::string& path, Vector2& centre, std::string& why) const {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    Scene& scene = Engine::Current().ActiveScene();
    Transform* found = nullptr;
    for (Transform* root : scene.Roots()) {
        if (root->GetGameObject().Name() != first) continue;
        found = rest.empty() ? root : root->Find(rest);
        if (found) break;
    }
    if (!found)
        if (GameObject* start = scene.Find(first))
            found = rest.empty() ? &start->GetTransform() : start->GetTransform().Find(rest);
    if (!found) {
        why = "no element '" + path + "'";
        return false;
    }
    if (!found->GetGameObject().ActiveInHierarchy()) {
        why = "element '" + path + "' is not active";
        return false;
    }
    RectTransform* rect = RectTransform::Of(*found);
    if (!rect) {
        why = "'" + path + "' is not an interface element";
        return false;
    }
    centre = rect->WorldRect().center();
    return true;
}

void AutomationRunner::Run(InputSystem& input, const Step& s) {
    switch (s.kind) {
    case StepKind::Key:
        input.InjectKey(s.key, s.down);
        break;
    case StepKind::Touch:
        input.InjectTouch(s.id, s.point, s.phase);
        break;
    case StepKind::ClickPress: {
        Vector2 centre;
        std::string why;
        if (!ElementCentre(s.text, centre, why)) return Fail(s.line, "click: " + why);
        input.InjectTouch(s.id, centre, TouchPhase::Began);
        Step release;
        release.frame = s.frame + 1;
        release.line = s.line;
        release.kind = StepKind::Touch;
        release.id = s.id;
        release.point = centre;
        release.phase = TouchPhase::Ended;
        auto at = std::upper_bound(input_.begin() + long(nextInput_), input_.end(), release,
                                   [](const Step& a, const Step& b) { return a.frame < b.frame; });
        input_.insert(at, release);
        break;
    }
    case StepKind::Axis:
        input.InjectAxis(s.text, s.value);
        break;
    case StepKind::MouseMove:
        input.InjectMousePosition(s.point);
        break;
    case StepKind::MouseButton:
        input.InjectMouseButton(s.id, s.down);
        break;
    case StepKind::Scroll:
        input.InjectMouseScroll(s.point);
        break;
    case StepKind::Gamepad:
        if (s.down)
            input.InjectJoystickConnected(1, s.text);
        else
            input.InjectJoystickDisconnected(1);
        break;
    case StepKind::Screenshot:
    case StepKind::Quit:
        break;
    }
}

void AutomationRunner::PumpInput(InputSystem& input, int64_t frame) {
    // Index loop: a click adds its release further down the list.
    while (nextInput_ < input_.size() && input_[nextInput_].frame <= frame) {
        const Step step = input_[nextInput_++];
        Run(input, step);
    }
}

void AutomationRunner::EndFrame() {
    const int64_t frame = Time::FrameCount();
    while (nextEnd_ < atEnd_.size() && atEnd_[nextEnd_].frame <= frame) {
        const Step& s = atEnd_[nextEnd_++];
        if (s.kind == StepKind::Quit) {
            Log::Info("automation ", origin_, ":", s.line, ": quit at frame ", frame);
            Engine::Current().RequestQuit(); // the frame runner stops after this frame
        } else if (!screenshotHandler) {
            Log::Info("automation ", origin_, ":", s.line, ": screenshot '", s.text,
                      "' skipped: nothing is drawn");
        } else if (!screenshotHandler(s.text)) {
            Fail(s.line, "screenshot '" + s.text + "' could not be saved");
        }
    }
}

bool InstallAutomationScript(Engine& engine, const std::string& path, std::string& error) {
    // A directory would read as an empty script, a FIFO would wait for ever.
    std::string why;
    const std::optional<std::string> text = Paths::ReadFile(path, &why);
    if (!text) {
        error = "automation script: " + why;
        return false;
    }
    std::optional<AutomationScript> script = AutomationScript::Parse(*text, error, path);
    if (!script) return false;
    AutomationRunner::Of(engine).Load(*script, path);
    Log::Info("automation script '", path, "': ", script->commands.size(), " commands up to frame ",
              script->LastFrame());
    return true;
}

} // namespace dv
