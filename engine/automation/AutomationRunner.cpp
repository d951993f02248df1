/*
 * Plays an automation script into the running engine: commands become steps with a frame number,
 * input steps run from PumpInput, and screenshots and quits from EndFrame. The script is expanded
 * in parts, each ending at a command that holds it (a wait, walk, look or loop line), because the
 * frames after it depend on when it is over. While one holds, PumpInput advances it, then Resume
 * shifts the frames of the rest and loads the next part. A check that is false or a timeout goes
 * through Stop, which ends the script and asks the engine to quit.
 */
#include "engine/automation/AutomationRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OnDemandSystem.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dv {

AutomationRunner& AutomationRunner::Of(Engine& engine) {
    AutomationRunner& runner = OnDemandSystem<AutomationRunner>(engine);
    InputSystem::Of(engine).AddSource(&runner);
    return runner;
}

// Sorts nothing: steps go to the end of their list, and LoadPart puts the lists in frame order
// afterwards. Screenshots and quits have their own list because they wait for the end of the
// frame, after its input.
void AutomationRunner::Add(const AutomationCommand& c, Step step, int64_t frame) {
    step.frame = frame;
    step.line = c.line;
    (step.kind == StepKind::Screenshot || step.kind == StepKind::Quit ? atEnd_ : input_)
        .push_back(std::move(step));
}

AutomationRunner::AutomationRunner() {
    SetValue("scene", [](const std::string&) -> std::optional<std::string> {
        if (!Engine::HasCurrent()) return std::nullopt;
        return Engine::Current().ActiveScene().Name();
    });
    SetValue("frame", [](const std::string&) -> std::optional<std::string> {
        return std::to_string(Time::FrameCount());
    });
}

namespace {

template <class Map> std::vector<std::string> Names(const Map& map) {
    std::vector<std::string> names;
    for (const auto& entry : map)
        names.push_back(entry.first);
    return names;
}

} // namespace

void AutomationRunner::SetValue(const std::string& name, ValueReader reader) {
    values_[name] = std::move(reader);
}

std::vector<std::string> AutomationRunner::ValueNames() const {
    return Names(values_);
}

void AutomationRunner::SetFinder(const std::string& name, ObjectFinder finder) {
    finders_[name] = std::move(finder);
}

std::vector<std::string> AutomationRunner::FinderNames() const {
    return Names(finders_);
}

// Steps left to run are not the whole story: during a hold both lists may be used up while
// commands remain to be loaded.
bool AutomationRunner::Finished() const {
    return nextInput_ >= input_.size() && nextEnd_ >= atEnd_.size() && !holding_ &&
           nextPart_ >= commands_.size();
}

void AutomationRunner::Load(const AutomationScript& script, std::string origin) {
    origin_ = std::move(origin);
    commands_ = script.commands;
    input_.clear();
    atEnd_.clear();
    nextInput_ = nextEnd_ = 0;
    holding_.reset();
    loopStarted_.clear();
    errors_.clear();
    failure_.clear();
    shift_ = 0;
    LoadPart(0);
    const int64_t now = Time::FrameCount();
    if ((!input_.empty() && input_.front().frame <= now) || (!atEnd_.empty() && atEnd_.front().frame <= now))
        Log::Warning("automation ", origin_, ": commands for frames up to ", now, " run late, on frame ",
                     now + 1);
}

// Expands commands into steps from `first` up to and including the next one that holds the script.
// The frame of a step is the command's own plus shift_, the offset that holds have left: with a
// shift of 30, a command written for frame 60 runs on 90.
void AutomationRunner::LoadPart(size_t first) {
    size_t i = first;
    for (; i < commands_.size(); ++i) {
        const AutomationCommand& c = commands_[i];
        const int64_t f = c.frame + shift_;
        Step s; // for the commands that are one step
        // Key stands for a command that has added its own steps through the lambdas below. Cases
        // that are a single step overwrite it, and the test after the switch adds only those; a
        // new case that forgets to would run nothing.
        s.kind = StepKind::Key;
        s.id = c.finger;
        s.point = c.from;
        s.value = c.value;
        s.text = c.text;
        s.command = i;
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
        bool holds = false;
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
            // A drag from frame 10 with 4 steps begins on 10, moves a quarter of the way on each
            // of 11 to 14 and ends on 15. The last move is already at the target, so the finger
            // lifts where it rests.
            for (int j = 1; j <= c.steps; ++j)
                touch(f + j, Vector2::Lerp(c.from, c.to, float(j) / float(c.steps)), TouchPhase::Moved);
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
        case AutomationAction::Look:
            s.kind = StepKind::MouseMotion;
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
        case AutomationAction::Console:
            s.kind = StepKind::Console;
            break;
        case AutomationAction::Check:
            s.kind = StepKind::Check;
            break;
        case AutomationAction::Wait:
        case AutomationAction::WalkTo:
        case AutomationAction::LookAt:
        case AutomationAction::Repeat:
        case AutomationAction::End:
            s.kind = StepKind::Hold;
            holds = true;
            break;
        }
        if (s.kind != StepKind::Key && s.kind != StepKind::Touch) Add(c, s, f); // the single-step commands
        if (holds) break;
    }
    nextPart_ = i < commands_.size() ? i + 1 : commands_.size();
    auto byFrame = [](const Step& a, const Step& b) { return a.frame < b.frame; };
    // Only steps that have not run are sorted, among them leftovers of earlier parts, such as a
    // drag still going on when a wait began. The stable sort keeps script order within a frame, so
    // a press written before a release stays before it.
    std::stable_sort(input_.begin() + long(nextInput_), input_.end(), byFrame);
    std::stable_sort(atEnd_.begin() + long(nextEnd_), atEnd_.end(), byFrame);
}

void AutomationRunner::Fail(int line, const std::string& message) {
    errors_.push_back(origin_ + ":" + std::to_string(line) + ": " + message);
    Log::Error("automation ", errors_.back());
}

// Ends the script by moving all cursors to their ends, after which Finished is true; Fail alone
// lets it go on. It also destroys the current hold, so a method working on a reference to it has
// to return at once, and the callers of Advance test Failed before they resume. Keys still held
// down are not released here; Walk lets go of its own first.
void AutomationRunner::Stop(int line, const std::string& message) {
    Fail(line, message);
    failure_ = errors_.back();
    nextInput_ = input_.size();
    nextEnd_ = atEnd_.size();
    nextPart_ = commands_.size();
    holding_.reset();
    Engine::Current().RequestQuit(); // the frame runner stops after this frame
}

// Finds an object from a path: the part before the first slash picks a start, the rest is looked
// up below it. Without a finder prefix it tries the scene's roots, then Scene::Find, then the
// transforms including inactive ones, and the first hit wins. On failure `found` is left alone and
// `why` says what was missing.
bool AutomationRunner::Resolve(const std::string& path, GameObject*& found, std::string& why) const {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    const size_t colon = first.find(':');
    // A prefix that names no registered finder is not an error: the whole first part, colon
    // included, is then looked up as an object name.
    const auto finder = colon == std::string::npos ? finders_.end() : finders_.find(first.substr(0, colon));
    if (finder != finders_.end()) { // "nearest:Wolf/Head": what the game finds now, then down from it
        GameObject* start = finder->second(first.substr(colon + 1));
        Transform* at = !start         ? nullptr
                        : rest.empty() ? &start->GetTransform()
                                       : start->GetTransform().Find(rest);
        if (!at) {
            why = start ? "no object '" + path + "'" : "'" + first + "' finds nothing now";
            return false;
        }
        found = &at->GetGameObject();
        return true;
    }
    Scene& scene = Engine::Current().ActiveScene();
    Transform* at = nullptr;
    for (Transform* root : scene.Roots()) {
        // Several objects can share a name, so the search goes on until one of them also has the
        // rest of the path.
        if (root->GetGameObject().Name() != first) continue;
        at = rest.empty() ? root : root->Find(rest);
        if (at) break;
    }
    if (!at)
        if (GameObject* start = scene.Find(first))
            at = rest.empty() ? &start->GetTransform() : start->GetTransform().Find(rest);
    if (!at) // an inactive start: "exists" still finds it
        for (Transform* t : scene.FindObjectsOfType<Transform>(true)) {
            if (t->GetGameObject().Name() != first) continue;
            at = rest.empty() ? t : t->Find(rest);
            if (at) break;
        }
    if (!at) {
        why = "no object '" + path + "'";
        return false;
    }
    found = &at->GetGameObject();
    return true;
}

bool AutomationRunner::ElementCentre(const std::string& path, Vector2& centre, std::string& why) const {
    GameObject* found = nullptr;
    if (!Resolve(path, found, why)) {
        why = "no element '" + path + "'";
        return false;
    }
    if (!found->ActiveInHierarchy()) {
        why = "element '" + path + "' is not active";
        return false;
    }
    RectTransform* rect = RectTransform::Of(found->GetTransform());
    if (!rect) {
        why = "'" + path + "' is not an interface element";
        return false;
    }
    centre = rect->WorldRect().center();
    return true;
}

namespace {

bool AsNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "12" passes, "12 m" does not, and neither do "inf" and
    // "nan".
    return end == text.c_str() + text.size() && std::isfinite(out);
}

std::string Metres(float d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(d));
    return buffer;
}

} // namespace

// Answers a condition in three ways: true, false, or nothing when the question itself makes no
// sense, such as an unknown value or an order between texts. Waiting cannot mend the last kind, so
// callers stop the script on it instead of trying again. `now` gets what was found, for the
// messages; it stays empty for shown text.
std::optional<bool> AutomationRunner::Evaluate(const AutomationCondition& c, std::string& now) const {
    using K = AutomationCondition::Kind;
    using Op = AutomationCondition::Op;
    now.clear();
    std::optional<bool> result;
    switch (c.kind) {
    case K::Exists:
    case K::Active: {
        GameObject* found = nullptr;
        std::string why;
        const bool exists = Resolve(c.subject, found, why);
        result = exists && (c.kind == K::Exists || found->ActiveInHierarchy());
        now = !exists ? why : found->ActiveInHierarchy() ? "it is active" : "it is inactive";
        break;
    }
    case K::TextShown: {
        result = false;
        for (Text* text : Engine::Current().ActiveScene().FindObjectsOfType<Text>())
            if (text->IsActiveAndEnabled() && text->text.find(c.subject) != std::string::npos) result = true;
        break;
    }
    case K::Near: {
        GameObject *a = nullptr, *b = nullptr;
        std::string why;
        if (!Resolve(c.subject, a, why) || !Resolve(c.argument, b, why)) {
            now = why;
            result = false;
            break;
        }
        const float d = Vector3::Distance(a->GetTransform().Position(), b->GetTransform().Position());
        now = "they are " + Metres(d) + " apart";
        result = d <= c.distance;
        break;
    }
    case K::Compare: {
        const auto reader = values_.find(c.subject);
        if (reader == values_.end()) {
            now = "the game has no value '" + c.subject + "'";
            return std::nullopt;
        }
        const std::optional<std::string> value = reader->second(c.argument);
        const std::string name = c.argument.empty() ? c.subject : c.subject + ":" + c.argument;
        if (!value) {
            now = name + " has no value now";
            result = false;
            break;
        }
        now = name + " is " + *value;
        double x = 0, y = 0;
        // Two numbers compare by value, so "5" equals "5.0" and 10 is greater than 9.5. If either
        // side is not a number, only equality is left, by exact text.
        if (AsNumber(*value, x) && AsNumber(c.operand, y)) {
            switch (c.op) {
            case Op::Equal:
                result = x == y;
                break;
            case Op::NotEqual:
                result = x != y;
                break;
            case Op::Less:
                result = x < y;
                break;
            case Op::LessOrEqual:
                result = x <= y;
                break;
            case Op::Greater:
                result = x > y;
                break;
            case Op::GreaterOrEqual:
                result = x >= y;
                break;
            }
        } else if (c.op == Op::Equal || c.op == Op::NotEqual) {
            result = (*value == c.operand) == (c.op == Op::Equal);
        } else {
            now += ", which cannot be ordered against '" + c.operand + "'";
            return std::nullopt;
        }
        break;
    }
    }
    // Applied to a false answer for a missing object or value as well, so a negated "exists" is
    // true once the object is gone.
    if (result && c.negated) result = !*result;
    return result;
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
        // The element is looked up when the click is due, not when the script loads, so it may
        // have appeared or moved in between. If it cannot be found, the click is recorded as an
        // error and the script goes on.
        if (!ElementCentre(s.text, centre, why)) return Fail(s.line, "click: " + why);
        input.InjectTouch(s.id, centre, TouchPhase::Began);
        Step release;
        release.frame = s.frame + 1;
        release.line = s.line;
        release.kind = StepKind::Touch;
        release.id = s.id;
        release.point = centre;
        release.phase = TouchPhase::Ended;
        // Behind the steps already due on the release's frame, which keeps the unrun part of the
        // list sorted. The insertion can move the list in memory, which is why PumpInput runs a
        // copy of each step.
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
    case StepKind::MouseMotion:
        input.InjectMouseMotion(s.point);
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
    case StepKind::Console: {
        if (!consoleHandler) return Stop(s.line, "console \"" + s.text + "\": this run has no console");
        std::string reply;
        const bool ok = consoleHandler(s.text, reply);
        if (!ok) return Stop(s.line, "console \"" + s.text + "\": " + reply);
        Log::Info("automation ", origin_, ":", s.line, ": console \"", s.text, "\": ", reply);
        break;
    }
    case StepKind::Check: {
        const AutomationCondition& condition = commands_[s.command].condition;
        std::string now;
        const std::optional<bool> holds = Evaluate(condition, now);
        if (!holds || !*holds)
            return Stop(s.line, "check " + condition.source + " is false" + (now.empty() ? "" : ": " + now));
        break;
    }
    case StepKind::Hold: {
        // The hold is put in place first and then tried on the same frame, so a wait that is
        // already true costs no time. Resume then loads the next part into the list that PumpInput
        // is walking, and steps due this frame still run in its loop.
        Holding hold;
        hold.command = s.command;
        hold.frame = s.frame;
        hold.started = Time::UnscaledTime();
        holding_ = hold;
        if (Advance(input, *holding_, Time::FrameCount()) && !Failed()) Resume(Time::FrameCount());
        break;
    }
    case StepKind::Screenshot:
    case StepKind::Quit:
        break;
    }
}

void AutomationRunner::Resume(int64_t frame) {
    const Holding hold = *holding_;
    holding_.reset();
    const AutomationAction action = commands_[hold.command].action;
    if (action == AutomationAction::Repeat || action == AutomationAction::End) {
        // Puts the command written for frame `anchor` on the current frame: anchor 100 on frame
        // 250 gives a shift of 150. The value is set, not added, since a loop goes back to earlier
        // commands.
        shift_ = frame - hold.anchor;
        nextPart_ = hold.next;
    } else {
        // Adds only the lateness: a wait due on frame 50 that ends on 80 adds 30, and one that is
        // over at once adds nothing.
        shift_ += std::max<int64_t>(0, frame - hold.frame);
    }
    LoadPart(nextPart_);
}

// Decides at a repeat line, and again at its end line, whether to run the commands between or go
// on behind them. The condition is tested on entry, so a loop whose condition already holds runs
// no round. The method waits for nothing: it returns true each time, having set `next` and
// `anchor` for Resume or stopped the script.
bool AutomationRunner::Loop(Holding& hold) {
    const AutomationCommand& c = commands_[hold.command];
    const bool atEnd = c.action == AutomationAction::End;
    const size_t repeat = atEnd ? c.pair : hold.command;
    const AutomationCommand& r = commands_[repeat];
    if (!atEnd) loopStarted_[repeat] = Time::UnscaledTime(); // an inner one each time the outer comes round
    std::string now;
    const std::optional<bool> done = Evaluate(r.condition, now);
    if (!done) {
        Stop(r.line, "repeat until " + r.condition.source + ": " + now);
        return true;
    }
    const size_t end = atEnd ? hold.command : r.pair;
    if (*done) { // on after the end, as if it were now
        hold.next = end + 1;
        hold.anchor = commands_[end].frame;
        return true;
    }
    // The time counts from the entry into the loop over all its rounds, and is looked at only
    // between rounds, so a long round can overrun it.
    if (atEnd && Time::UnscaledTime() - loopStarted_[repeat] >= double(r.timeout)) {
        Stop(r.line, "repeat until " + r.condition.source + ": still not true after " + Metres(r.timeout) +
                         " s" + (now.empty() ? "" : " (" + now + ")"));
        return true;
    }
    // The lines inside again, from the repeat's frame: now, or the next frame when going round, so
    // that a round takes at least one frame.
    hold.next = repeat + 1;
    // Going round on frame 250 with the repeat written for 100, anchor 99 gives a shift of 151,
    // and a line at 100 runs on 251. On entry the anchor is 100, and the same line runs at once.
    hold.anchor = r.frame - (atEnd ? 1 : 0);
    return true;
}

// Gives the current hold its turn for a frame. True means it is over, either done or stopped by a
// failure, so the caller has to ask Failed before it resumes.
bool AutomationRunner::Advance(InputSystem& input, Holding& hold, int64_t frame) {
    const AutomationCommand& c = commands_[hold.command];
    if (c.action == AutomationAction::WalkTo) return Walk(input, hold, frame);
    if (c.action == AutomationAction::LookAt) return Look(input, hold);
    if (c.action == AutomationAction::Repeat || c.action == AutomationAction::End) return Loop(hold);
    std::string now;
    const std::optional<bool> holds = Evaluate(c.condition, now);
    if (!holds) {
        Stop(c.line, "wait " + c.condition.source + ": " + now);
        return true;
    }
    if (*holds) return true;
    if (Time::UnscaledTime() - hold.started >= double(c.timeout)) {
        Stop(c.line, "wait " + c.condition.source + ": still not true after " + Metres(c.timeout) + " s" +
                         (now.empty() ? "" : " (" + now + ")"));
        return true;
    }
    return false;
}

// Releases only the keys that this hold has pressed, so calling it on a walk that has not moved
// does nothing. Once there is a player to look for, each way a walk ends comes through here;
// otherwise the player would keep running.
void AutomationRunner::ReleaseWalkKeys(InputSystem& input, const AutomationCommand& c, Holding& hold) {
    if (hold.moving) {
        input.InjectKey(KeyCode::W, false);
        if (c.run) input.InjectKey(KeyCode::LeftShift, false);
    }
    if (hold.jumped) input.InjectKey(KeyCode::Space, false);
    hold.moving = hold.jumped = false;
}

namespace {

/// How far one pixel of mouse motion turned the view, from the last motion and the turn it made.
void Learn(float& perPixel, float turned, float motion) {
    if (std::fabs(motion) < 2 || std::fabs(turned) <= 0.05f) return;
    const float measured = turned / motion;
    // The first measurement is taken as it is and later ones are averaged in: 0.1 followed by 0.2
    // gives 0.15. The sign is kept, so a view that turns against the mouse is steered the right
    // way too.
    perPixel = perPixel == 0 ? measured : 0.5f * (perPixel + measured);
}

/// Pixels of motion for an error in degrees: a probe while the rate is unknown, at most 25 degrees
/// a frame so that the view does not jump.
float MotionFor(float error, float perPixel) {
    if (std::fabs(error) <= 0.5f) return 0;
    if (perPixel == 0) return error > 0 ? 10.0f : -10.0f;
    return std::clamp(error, -25.0f, 25.0f) / perPixel;
}

} // namespace

// Turns the view to the target by feedback: each frame it measures what the last motion did,
// learns the degrees per pixel for each axis, and injects a motion for the error that is left. A
// target not found yet is waited for until the timeout; one that was seen and has gone ends the
// hold without an error.
bool AutomationRunner::Look(InputSystem& input, Holding& hold) {
    const AutomationCommand& c = commands_[hold.command];
    const double elapsed = Time::UnscaledTime() - hold.started;
    GameObject* target = nullptr;
    std::string why;
    const Camera* camera = Camera::Main();
    if (!camera) why = "no camera draws the view";
    const bool found = camera && Resolve(c.text, target, why);
    if (camera && !found && hold.sawTarget) { // gone from where it was: nothing more to look at
        Log::Info("automation ", origin_, ":", c.line, ": look-at ", c.text, " ended: ", why);
        return true;
    }
    hold.sawTarget = hold.sawTarget || found;
    Vector3 to;
    float yawError = 0, pitchError = 0;
    if (found) {
        const Transform& eye = camera->GetGameObject().GetTransform();
        const Vector3 forward = eye.Forward();
        to = target->GetTransform().Position() - eye.Position();
        const float yaw = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
        const float pitch = -std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        const float wantedYaw = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
        const float wantedPitch = -std::atan2(to.y, std::hypot(to.x, to.z)) * Mathf::Rad2Deg;
        // Wrapped, as a turn from 179 to -179 degrees is 2 and not -358.
        Learn(hold.degreesPerPixel, Mathf::NormalizeAngle180(yaw - hold.lastYaw), hold.lastMotion);
        Learn(hold.pitchPerPixel, pitch - hold.lastPitch, hold.lastMotionY);
        // The view tilts only so far (something at his feet): motion that no longer tilts it means
        // he looks as far that way as he can.
        if (std::fabs(hold.lastMotionY) >= 2)
            hold.pitchStuck = std::fabs(pitch - hold.lastPitch) < 0.05f ? hold.pitchStuck + 1 : 0;
        yawError = Mathf::NormalizeAngle180(wantedYaw - yaw);
        pitchError = wantedPitch - pitch;
        hold.lastYaw = yaw;
        hold.lastPitch = pitch;
        // Within a degree and a half, or within a hand's breadth of it for something near.
        const float tolerance =
            std::max(1.5f, std::atan2(0.1f, std::max(0.1f, to.Magnitude())) * Mathf::Rad2Deg);
        // At 1 m the tolerance is 5.7 degrees; from about 4 m on it is the 1.5. Pitch is forgiven
        // after three motions in a row that did not tilt the view, yaw is not.
        if (std::fabs(yawError) <= tolerance && (std::fabs(pitchError) <= tolerance || hold.pitchStuck >= 3))
            return true;
    }
    if (elapsed >= double(c.timeout)) {
        Stop(c.line, "look-at " + c.text + ": not in view after " + Metres(c.timeout) + " s" +
                         (found ? " (off by " + Metres(yawError) + " and " + Metres(pitchError) + " degrees)"
                                : " (" + why + ")"));
        return true;
    }
    if (!found) return false;
    hold.lastMotion = MotionFor(yawError, hold.degreesPerPixel);
    hold.lastMotionY = MotionFor(pitchError, hold.pitchPerPixel);
    if (hold.lastMotion != 0 || hold.lastMotionY != 0)
        input.InjectMouseMotion({hold.lastMotion, hold.lastMotionY});
    return false;
}

// Walks the player to the target with the keys and mouse a person would use: it turns towards the
// next corner of the path, holds W while roughly facing it, and jumps when it makes no headway.
// State between frames lives in `hold`. It returns true on arrival, when a target seen before is
// gone, when the game stops time, or after a failure.
bool AutomationRunner::Walk(InputSystem& input, Holding& hold, int64_t frame) {
    const AutomationCommand& c = commands_[hold.command];
    const double elapsed = Time::UnscaledTime() - hold.started;
    const std::string what = "walk-to " + c.text;
    if (playerObject.empty()) {
        Stop(c.line, what + ": the game names no player object");
        return true;
    }
    GameObject *player = nullptr, *target = nullptr;
    std::string why;
    const bool hasPlayer = Resolve(playerObject, player, why) && player->ActiveInHierarchy();
    const bool found = hasPlayer && Resolve(c.text, target, why);
    if (hasPlayer && !found && hold.sawTarget) { // gone while he walked (killed by someone else): he stops
        ReleaseWalkKeys(input, c, hold);
        Log::Info("automation ", origin_, ":", c.line, ": ", what, " ended: ", why);
        return true;
    }
    hold.sawTarget = hold.sawTarget || found;
    if (!found || elapsed >= double(c.timeout)) {
        ReleaseWalkKeys(input, c, hold);
        if (elapsed < double(c.timeout)) return false; // a scene still loading
        const float left =
            found ? Vector3::Distance(player->GetTransform().Position(), target->GetTransform().Position())
                  : 0;
        Stop(c.line, what + ": not there after " + Metres(c.timeout) + " s (" +
                         (found ? Metres(left) + " m away" : why) + ")");
        return true;
    }
    const Transform& body = player->GetTransform();
    const Vector3 at = body.Position();
    const Vector3 goal = target->GetTransform().Position();
    auto flat = [](const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); };
    // Height is left out of the distance, so a target on a ledge above counts as reached when the
    // player stands below it; the value of the command is the radius.
    if (flat(at, goal) <= c.value) {
        ReleaseWalkKeys(input, c, hold);
        Log::Info("automation ", origin_, ":", c.line, ": ", what, " arrived after ", Metres(float(elapsed)),
                  " s");
        return true;
    }
    // A screen that stops the game while he walks (an exit asking whether to leave, a talk) stops
    // the walker too, where he is: he would never get any further. One still up when the walk
    // begins is waited out.
    if (Time::TimeScale() > 0) hold.sawRunning = true;
    if (Time::TimeScale() == 0 && hold.sawRunning) {
        ReleaseWalkKeys(input, c, hold);
        Log::Info("automation ", origin_, ":", c.line, ": ", what, " stopped ", Metres(flat(at, goal)),
                  " m short: the game was stopped");
        return true;
    }
    // The way along the navigation mesh, asked again now and then as the target may move; straight
    // at the target where there is no mesh.
    if (frame - hold.pathFrame >= 60 || hold.corner >= hold.corners.size()) {
        NavMeshPath path;
        NavMesh::CalculatePath(at, goal, NavMesh::AllAreas, path);
        // The first corner is skipped as where the player stands; a path of one corner or none
        // leaves the list empty, and the goal itself takes its place.
        hold.corners.assign(path.corners.size() > 1 ? path.corners.begin() + 1 : path.corners.end(),
                            path.corners.end());
        if (hold.corners.empty() || path.status == NavMeshPathStatus::PathInvalid) hold.corners = {goal};
        hold.corner = 0;
        hold.pathFrame = frame;
    }
    // Corners within 0.75 m are passed, but not the last: for it the aim is the target's present
    // position, not the one from when the path was made.
    while (hold.corner + 1 < hold.corners.size() && flat(at, hold.corners[hold.corner]) < 0.75f)
        ++hold.corner;
    const Vector3 aim = hold.corner + 1 < hold.corners.size() ? hold.corners[hold.corner] : goal;

    // Turning with the mouse as a player does: how far a pixel turns is learnt from the first moves.
    const Vector3 forward = body.Forward();
    const float yaw = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
    Learn(hold.degreesPerPixel, Mathf::NormalizeAngle180(yaw - hold.lastYaw), hold.lastMotion);
    const float wanted = std::atan2(aim.x - at.x, aim.z - at.z) * Mathf::Rad2Deg;
    const float error = Mathf::NormalizeAngle180(wanted - yaw);
    const float motion = std::fabs(error) > 1 ? MotionFor(error, hold.degreesPerPixel) : 0;
    if (motion != 0) input.InjectMouseMotion({motion, 0});
    hold.lastMotion = motion;
    hold.lastYaw = yaw;

    // Within 40 degrees the player walks while turning, beyond that he turns on the spot. Keys are
    // injected only when this changes, and the progress clock starts over then, so time spent
    // turning is not taken for being stuck.
    const bool move = std::fabs(error) < 40;
    if (move != hold.moving) {
        input.InjectKey(KeyCode::W, move);
        if (c.run) input.InjectKey(KeyCode::LeftShift, move);
        hold.moving = move;
        hold.progressAt = at;
        hold.progressTime = Time::UnscaledTime();
    }
    // Stuck against something for two seconds: jump, and ask for the way again.
    if (hold.jumped) input.InjectKey(KeyCode::Space, false);
    hold.jumped = false;
    if (hold.moving && Time::UnscaledTime() - hold.progressTime > 2) {
        if (flat(at, hold.progressAt) < 0.5f) {
            input.InjectKey(KeyCode::Space, true);
            hold.jumped = true;
            // Far enough back that the next call asks for a path at once instead of after 60
            // frames.
            hold.pathFrame = -1000;
        }
        hold.progressAt = at;
        hold.progressTime = Time::UnscaledTime();
    }
    return false;
}

// The hold goes first, because its end loads steps that may be due on this very frame. Input steps
// from before the hold go on running while it lasts.
void AutomationRunner::PumpInput(InputSystem& input, int64_t frame) {
    if (holding_ && Advance(input, *holding_, frame) && !Failed()) // a failure has let go already
        Resume(frame);
    // Index loop: a click adds its release further down the list, a hold that is over at once
    // loads the next part of the script.
    while (nextInput_ < input_.size() && input_[nextInput_].frame <= frame) {
        const Step step = input_[nextInput_++];
        Run(input, step);
    }
}

// Runs the screenshots and quits that are due or overdue. A screenshot that cannot be saved is
// noted as an error, and one that nothing can take is only logged; neither ends the script.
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

// Reads and checks a script completely before handing it to the runner, so on failure a script
// already loaded stays as it was. The game has to register its values and finders first, since
// names it does not know are refused here.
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
    AutomationRunner& runner = AutomationRunner::Of(engine);
    std::string problems;
    // Each name the script uses that the game does not know, with the ones it does.
    auto unknown = [&](const std::vector<std::pair<int, std::string>>& used, const std::string& kind,
                       const std::string& suffix, auto has, const std::vector<std::string>& names) {
        for (const auto& [line, name] : used) {
            if ((runner.*has)(name)) continue;
            std::string known;
            for (const std::string& n : names)
                known += (known.empty() ? "" : ", ") + n;
            problems += path + ":" + std::to_string(line) + ": the game has no " + kind + " '" + name +
                        suffix + "' (it has " + (known.empty() ? "none" : known) + ")\n";
        }
    };
    unknown(script->ValueNames(), "value", "", &AutomationRunner::HasValue, runner.ValueNames());
    unknown(script->FinderNames(), "finder", ":", &AutomationRunner::HasFinder, runner.FinderNames());
    if (!problems.empty()) {
        problems.pop_back();
        error = problems;
        return false;
    }
    runner.Load(*script, path);
    Log::Info("automation script '", path, "': ", script->commands.size(), " commands up to frame ",
              script->LastFrame());
    return true;
}

} // namespace dv
