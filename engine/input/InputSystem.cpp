/*
 * Collects injected events in a queue and latches them once per frame into the state that the
 * queries read. BeginFrame pumps the sources, takes the queue, applies it in Latch, which ends by
 * updating the axes, and then forwards pointers, text and editing keys to the EventSystem. The
 * Inject methods only check and queue, so their effect shows at the next latch. Touch events that
 * a finger cannot take this frame go back to the front of the queue.
 */
#include "engine/input/InputSystem.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/OnDemandSystem.h"
#include "engine/core/Time.h"
#include "engine/input/InputSource.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {
constexpr const char* kConfigAsset = "Input/InputManager";

bool Ending(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
} // namespace

// A failed load still leaves a working system, only without configured axes.
InputSystem::InputSystem() {
    LoadDefaultConfig();
}

InputSystem& InputSystem::Of(Engine& engine) {
    return OnDemandSystem<InputSystem>(engine);
}

// ---- configuration -----------------------------------------------------------------------

void InputSystem::SetConfig(InputConfig config) {
    config_ = std::move(config);
    // One ramp value per entry, matched by index and not by name: two keys entries that share a
    // name ramp separately and are combined in UpdateAxes.
    keyAxisValues_.assign(config_.axes.size(), 0.0f);
    axes_.clear();
    // Names are entered right away, so GetAxis finds them and reads 0 before the next latch.
    for (const InputAxisDef& a : config_.axes)
        axes_[a.name] = {};
    // A name already reported under the old configuration can be reported again under the new one.
    unknownAxes_.clear();
}

// Failures also go through SetConfig, so a reload that fails drops the earlier axes instead of
// keeping them.
bool InputSystem::LoadDefaultConfig() {
    const std::optional<std::string> text = AssetDatabase::FindText(kConfigAsset);
    if (!text) {
        Log::Error("input configuration '", kConfigAsset, "' is missing: no axes");
        SetConfig({});
        return false;
    }
    std::string error;
    std::optional<InputConfig> config = InputConfig::Parse(*text, kConfigAsset, error);
    if (!config) {
        Log::Error("input configuration: ", error, "; no axes");
        SetConfig({});
        return false;
    }
    SetConfig(std::move(*config));
    return true;
}

// ---- injection ---------------------------------------------------------------------------

void InputSystem::InjectKey(KeyCode key, bool down) {
    // Latch indexes the key flags with this number unchecked, so codes out of range must stop
    // here.
    if (int(key) <= int(KeyCode::None) || int(key) >= int(KeyCode::Count)) return;
    queue_.push_back({EventKind::Key, int(key), down ? 1 : 0});
}

void InputSystem::InjectMouseButton(int button, bool down) {
    if (button < 0 || button > 6) return;
    InjectKey(KeyCode(int(KeyCode::Mouse0) + button), down);
}

void InputSystem::InjectMousePosition(const Vector2& position) {
    InputEvent e{EventKind::MousePosition};
    e.point = position;
    queue_.push_back(e);
}

void InputSystem::InjectMouseScroll(const Vector2& delta) {
    InputEvent e{EventKind::Scroll};
    e.point = delta;
    queue_.push_back(e);
}

void InputSystem::InjectMouseMotion(const Vector2& delta) {
    InputEvent e{EventKind::Motion};
    e.point = delta;
    queue_.push_back(e);
}

void InputSystem::InjectTouch(int fingerId, const Vector2& position, TouchPhase phase) {
    InputEvent e{EventKind::Touch, fingerId};
    e.point = position;
    e.phase = phase;
    queue_.push_back(e);
}

// Latch stores the value by name and does not clear it each frame, so it holds until the next
// injection for that name. Injecting 0 keeps the entry, and the devices stay overridden.
void InputSystem::InjectAxis(std::string_view name, float value) {
    InputEvent e{EventKind::Axis};
    e.text = std::string(name);
    e.value = std::isfinite(value) ? value : 0.0f;
    queue_.push_back(std::move(e));
}

void InputSystem::InjectJoystickAxis(int joystick, int axis, float value) {
    // Pads count from 1 here, while Latch stores them from 0; this check keeps both of its indices
    // in range.
    if (joystick < 1 || joystick > kMaxJoysticks || axis < 0 || axis >= kMaxJoystickAxes) return;
    InputEvent e{EventKind::JoystickAxis, joystick, axis};
    e.value = std::isfinite(value) ? Mathf::Clamp(value, -1.0f, 1.0f) : 0.0f;
    queue_.push_back(e);
}

void InputSystem::InjectJoystickConnected(int joystick, std::string name) {
    if (joystick < 1 || joystick > kMaxJoysticks) return;
    InputEvent e{EventKind::JoystickConnected, joystick, 1};
    // An unnamed pad gets a name because an empty entry in the name list stands for an unplugged
    // slot.
    e.text = name.empty() ? "Gamepad" : std::move(name);
    queue_.push_back(std::move(e));
}

void InputSystem::InjectJoystickDisconnected(int joystick) {
    if (joystick < 1 || joystick > kMaxJoysticks) return;
    queue_.push_back({EventKind::JoystickConnected, joystick, 0});
}

void InputSystem::InjectText(std::string_view utf8) {
    InputEvent e{EventKind::Text};
    e.text = std::string(utf8);
    queue_.push_back(std::move(e));
}

void InputSystem::AddSource(InputSource* source) {
    // A source added twice is still pumped once per frame. The list holds plain pointers, so a
    // source must be removed before it is destroyed.
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void InputSystem::RemoveSource(InputSource* source) {
    std::erase(sources_, source);
}

// ---- latching ----------------------------------------------------------------------------

void InputSystem::BeginFrame() {
    // A source that another one removes during the loop is still called this frame and must live
    // until the loop ends; one added meanwhile starts next frame.
    const auto sources = sources_; // a source may remove itself when its script ends
    for (InputSource* s : sources)
        s->PumpInput(*this, Time::FrameCount());
    // Taken out before Latch runs, because Latch puts held back touches into queue_. The clear
    // gives the moved-from vector a known, empty state.
    std::vector<InputEvent> events = std::move(queue_);
    queue_.clear();
    Latch(events);
    ForwardToInterface();
}

// submitted_ remembers what the interface last received for each pointer, so only changes are
// sent. Canceled touches are handled first and skipped in the main loop, since submitting them as
// not pressed would look the same as a lift.
void InputSystem::ForwardToInterface() {
    EventSystem* events = EventSystem::Current();
    if (!events) return;
    for (const Touch& t : touches_)
        if (t.phase == TouchPhase::Canceled) {
            events->CancelPointer(t.fingerId);
            submitted_.erase(t.fingerId);
        }
    for (const PointerState& p : Pointers()) {
        if (auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](auto& t) { return t.fingerId == p.pointerId; });
            it != touches_.end() && it->phase == TouchPhase::Canceled)
            continue;
        // A finger resting in place with the same pressed state submits nothing; a new pointer has
        // no entry and is submitted at once.
        auto last = submitted_.find(p.pointerId);
        if (last == submitted_.end() || last->second.position != p.position ||
            last->second.pressed != p.pressed)
            events->SubmitPointer(p.pointerId, p.position, p.pressed);
        // Scroll is an amount for this frame, so it is sent even when the pointer itself did not
        // change.
        if (p.scrollDelta != Vector2{}) events->SubmitScroll(p.pointerId, p.position, p.scrollDelta);
        submitted_[p.pointerId] = p;
    }
    // A finger that lifted is forgotten, so the next touch with its id starts afresh.
    std::erase_if(submitted_, [&](const auto& entry) {
        // The mouse remains a pointer after its touch ends, so its entry stays and a resting mouse
        // is not submitted again.
        if (entry.first == kMouseFingerId) return false;
        return std::none_of(touches_.begin(), touches_.end(),
                            [&](auto& t) { return t.fingerId == entry.first && !Ending(t.phase); });
    });
    // Text goes before the editing keys, whatever order the two arrived in during the frame.
    if (!text_.empty()) events->SubmitText(text_);
    static constexpr std::pair<KeyCode, UiKey> kEditingKeys[] = {
        {KeyCode::Backspace, UiKey::Backspace}, {KeyCode::Delete, UiKey::Delete},
        {KeyCode::Return, UiKey::Return},       {KeyCode::Escape, UiKey::Escape},
        {KeyCode::LeftArrow, UiKey::Left},      {KeyCode::RightArrow, UiKey::Right},
        {KeyCode::Home, UiKey::Home},           {KeyCode::End, UiKey::End}};
    // Reads the press flags, so a key kept down is submitted once and not on each frame.
    for (auto [key, uiKey] : kEditingKeys)
        if (down_[size_t(key)]) events->SubmitKey(uiKey);
    events->Process(); // in this frame, whether the EventSystem's own BeginFrame came before or after
}

// The pointer reaches into tracks_, so do not keep it across an insertion or removal there.
InputSystem::TouchTrack* InputSystem::FindTouch(int fingerId) {
    for (TouchTrack& t : tracks_)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

// A touch shows one phase per frame. An event that would give a finger a second change in the same
// frame (a lift right after the press, say) waits for the next frame, with all that finger's later
// events, so no phase is ever lost.
bool InputSystem::ApplyTouch(const InputEvent& e, std::set<int>& blocked) {
    // False asks Latch to defer the event; true means it was applied or has no effect.
    const int id = e.a;
    if (blocked.count(id)) return false;
    auto block = [&] {
        blocked.insert(id);
        return false;
    };
    const double now = Time::UnscaledTime();
    TouchTrack* t = FindTouch(id);
    // The delta is measured from where the finger stood when the frame began, so several moves add
    // up: from x 10 through 14 to 17 gives 7.
    auto change = [&](TouchPhase phase) {
        t->touch.phase = phase;
        t->touch.position = e.point;
        t->touch.deltaPosition = e.point - t->lastFramePosition;
        t->touch.deltaTime = float(now - t->changedAt);
        t->changedAt = now;
        t->changedThisFrame = true;
    };
    if (t && Ending(t->touch.phase)) return block(); // the same finger again, once the end was seen
    if (!t) {
        if (Ending(e.phase)) return true; // a lift of a finger never seen down
        TouchTrack track;
        track.touch.fingerId = id;
        track.touch.position = e.point;
        // Even a move or stationary event of an unknown finger starts as a press, so a touch opens
        // with Began.
        track.touch.phase = TouchPhase::Began;
        track.lastFramePosition = e.point;
        track.changedAt = now;
        track.changedThisFrame = true;
        tracks_.push_back(track);
        return true;
    }
    // With press and lift queued together, Began shows now and the lift is deferred; the next
    // Latch clears changedThisFrame and Ended shows then.
    if (t->changedThisFrame && t->touch.phase == TouchPhase::Began) return block();
    switch (e.phase) {
    case TouchPhase::Began: // pressed again without a lift: a move
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // An event at the same position changes nothing, so Latch can still mark the touch
        // Stationary.
        if (e.point != t->touch.position) change(TouchPhase::Moved);
        return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        // A finger that moved this frame shows Moved now and its lift next frame.
        if (t->changedThisFrame) return block();
        change(e.phase);
        return true;
    }
    return true;
}

// Clears what lasts one frame, applies the events in order, then rebuilds touches_ and the axes.
// Held keys, mouse position, joystick values and injected axes carry over between frames.
void InputSystem::Latch(std::vector<InputEvent>& events) {
    down_.reset();
    up_.reset();
    scroll_ = {};
    motion_ = {};
    text_.clear();
    // Saved before any event is applied, so MouseValue covers the whole frame: positions 100, 104
    // and 109 give a movement of 9.
    previousMousePosition_ = mousePosition_;
    // Touches that ended were visible for one frame. They go before the events are applied, so the
    // same finger can press again now.
    std::erase_if(tracks_, [](const TouchTrack& t) { return Ending(t.touch.phase); });
    for (TouchTrack& t : tracks_) {
        t.changedThisFrame = false;
        t.lastFramePosition = t.touch.position;
    }

    std::set<int> blocked;
    std::vector<InputEvent> deferred;
    auto touch = [&](const InputEvent& e) {
        if (!ApplyTouch(e, blocked)) deferred.push_back(e);
    };
    // Uses the mouse position reached so far in the queue, so a position injected before the
    // button press is where the touch begins.
    auto mouseTouch = [&](TouchPhase phase) {
        InputEvent e{EventKind::Touch, kMouseFingerId};
        e.point = mousePosition_;
        e.phase = phase;
        touch(e);
    };
    for (InputEvent& e : events) {
        switch (e.kind) {
        case EventKind::Key: {
            const size_t k = size_t(e.a);
            if (e.a >= int(KeyCode::Mouse0) && e.a <= int(KeyCode::Mouse6)) mouseUsed_ = true;
            // Repeated downs are ignored. A down and an up in one frame set both down_ and up_ and
            // leave held_ false, so a quick tap is still seen.
            if (e.b && !held_[k]) {
                held_[k] = true;
                down_[k] = true;
                if (mouseAsTouch && KeyCode(e.a) == KeyCode::Mouse0) mouseTouch(TouchPhase::Began);
            } else if (!e.b && held_[k]) {
                held_[k] = false;
                up_[k] = true;
                if (mouseAsTouch && KeyCode(e.a) == KeyCode::Mouse0) mouseTouch(TouchPhase::Ended);
            }
            break;
        }
        case EventKind::MousePosition:
            mousePosition_ = e.point;
            mouseUsed_ = true;
            if (mouseAsTouch && held_[size_t(KeyCode::Mouse0)]) mouseTouch(TouchPhase::Moved);
            break;
        case EventKind::Scroll:
            scroll_ += e.point;
            mouseUsed_ = true;
            break;
        case EventKind::Motion:
            // Motion carries no position, so unlike the other mouse events it does not make the
            // mouse count as used.
            motion_ += e.point;
            break;
        case EventKind::Touch:
            touch(e);
            break;
        case EventKind::Axis:
            injectedAxes_[e.text] = e.value;
            break;
        case EventKind::JoystickAxis:
            joystickAxes_[e.a - 1][e.b] = e.value;
            break;
        case EventKind::JoystickConnected:
            // The list grows to the slot number: if pad 3 connects first, slots 1 and 2 get empty
            // names.
            if (joystickNames_.size() < size_t(e.a)) joystickNames_.resize(size_t(e.a));
            joystickNames_[size_t(e.a - 1)] = e.b ? e.text : std::string();
            // Without this, the last stick values of an unplugged pad would go on driving the
            // axes.
            if (!e.b) std::fill(std::begin(joystickAxes_[e.a - 1]), std::end(joystickAxes_[e.a - 1]), 0.0f);
            break;
        case EventKind::Text:
            text_ += e.text;
            break;
        }
    }
    // Held back events go first next frame, before anything injected meanwhile.
    queue_.insert(queue_.begin(), deferred.begin(), deferred.end());

    touches_.clear();
    for (TouchTrack& t : tracks_) {
        // This also turns last frame's Began or Moved into Stationary when the finger had no
        // change now.
        if (!t.changedThisFrame) {
            t.touch.phase = TouchPhase::Stationary;
            t.touch.deltaPosition = {};
        }
        touches_.push_back(t.touch);
    }
    // Comes last because it reads the keys, mouse, scroll and joystick values that the events have
    // just set.
    UpdateAxes(Time::UnscaledDeltaTime());
}

// ---- axes --------------------------------------------------------------------------------

float InputSystem::JoystickValue(const InputAxisDef& def) const {
    float raw = 0;
    // An injected value replaces the pads' reading but still passes the dead zone below, and then
    // the entry's inversion and scale in UpdateAxes.
    if (auto it = injectedAxes_.find(def.name); it != injectedAxes_.end()) {
        raw = it->second;
    } else if (def.joystick > 0) {
        raw = joystickAxes_[def.joystick - 1][def.axis];
    } else {
        // Any pad: the strongest deflection wins and keeps its sign, so -0.7 on one pad beats 0.4
        // on another.
        for (int j = 0; j < kMaxJoysticks; ++j)
            if (std::fabs(joystickAxes_[j][def.axis]) > std::fabs(raw)) raw = joystickAxes_[j][def.axis];
    }
    // Dead zone, with the rest rescaled so the value grows from 0 at its edge.
    const float magnitude = std::fabs(raw);
    if (magnitude <= def.dead) return 0;
    // With dead 0.2, a raw -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, returned as -0.5. The cap at 1
    // matters for injected values, which InjectAxis does not clamp.
    return Mathf::Sign(raw) * std::min(1.0f, (magnitude - def.dead) / (1 - def.dead));
}

float InputSystem::MouseValue(const InputAxisDef& def) const {
    // Unlike in JoystickValue, an injected value is returned as it is, with neither dead zone nor
    // cap.
    if (auto it = injectedAxes_.find(def.name); it != injectedAxes_.end()) return it->second;
    switch (def.axis) {
    case 0:
        return mousePosition_.x - previousMousePosition_.x;
    case 1:
        return mousePosition_.y - previousMousePosition_.y;
    default:
        return scroll_.y;
    }
}

void InputSystem::UpdateAxes(float dt) {
    // combine only lets a larger magnitude in, so without this reset last frame's values would
    // stick.
    for (auto& [name, state] : axes_)
        state = {};
    // The larger magnitude wins: -0.8 beats 0.5, and a tie keeps the earlier entry. value and raw
    // compete separately and may come from different entries.
    auto combine = [&](const std::string& name, float value, float raw) {
        AxisState& s = axes_[name];
        if (std::fabs(value) > std::fabs(s.value)) s.value = value;
        if (std::fabs(raw) > std::fabs(s.raw)) s.raw = raw;
    };
    std::set<std::string_view> deviceAxes; // names an injected value reaches through a device entry
    for (size_t i = 0; i < config_.axes.size(); ++i) {
        const InputAxisDef& def = config_.axes[i];
        float value = 0, raw = 0;
        switch (def.type) {
        case InputAxisType::Keys: {
            auto held = [&](KeyCode k) { return k != KeyCode::None && held_[size_t(k)]; };
            // Opposite keys held together cancel to 0, and the value then falls back by gravity as
            // if both were released.
            const float target = float(held(def.positive) || held(def.altPositive)) -
                                 float(held(def.negative) || held(def.altNegative));
            float& v = keyAxisValues_[i];
            if (target != 0) {
                // With sensitivity 3 and dt 0.02 a step is 0.06. Going from -0.4 toward 1, snap
                // gives 0.06 after this frame; without it the value is -0.34.
                if (def.snap && v * target < 0) v = 0;
                v = def.sensitivity > 0 ? Mathf::MoveTowards(v, target, def.sensitivity * dt) : target;
            } else {
                v = def.gravity > 0 ? Mathf::MoveTowards(v, 0, def.gravity * dt) : 0;
            }
            // Inversion and scale below act on this copy, so the stored ramp keeps running between
            // -1 and 1.
            value = v;
            raw = target;
            break;
        }
        case InputAxisType::Joystick:
            deviceAxes.insert(def.name);
            value = raw = JoystickValue(def);
            break;
        case InputAxisType::Mouse:
            deviceAxes.insert(def.name);
            value = raw = MouseValue(def);
            break;
        }
        if (def.invert) value = -value, raw = -raw;
        combine(def.name, value * def.scale, raw * def.scale);
    }
    for (auto& [name, value] : injectedAxes_) {
        // The device entry has already applied the value with its scale. Combining the plain value
        // too would override that: 0.5 at scale 0.1 gives 0.05, and 0.5 would win.
        if (deviceAxes.count(name)) continue;
        if (config_.HasAxis(name)) {
            // A name with only keys entries takes the injected value unscaled, in competition with
            // what the keys give.
            combine(name, value, value);
        } else if (unknownAxes_.insert(name).second) {
            Log::Error("input axis '", name, "' is injected but not set up in the input configuration");
        }
    }
}

// ---- queries -----------------------------------------------------------------------------

bool InputSystem::GetKey(KeyCode key) const {
    return int(key) > 0 && int(key) < int(KeyCode::Count) && held_[size_t(key)];
}

bool InputSystem::GetKeyDown(KeyCode key) const {
    return int(key) > 0 && int(key) < int(KeyCode::Count) && down_[size_t(key)];
}

bool InputSystem::GetKeyUp(KeyCode key) const {
    return int(key) > 0 && int(key) < int(KeyCode::Count) && up_[size_t(key)];
}

float InputSystem::GetAxis(std::string_view name) const {
    if (auto it = axes_.find(name); it != axes_.end()) return it->second.value;
    // The set of reported names is shared with GetAxisRaw and UpdateAxes, so a name is logged once
    // whichever of them meets it first.
    if (unknownAxes_.insert(std::string(name)).second)
        Log::Error("input axis '", name, "' is not set up in the input configuration");
    return 0;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    if (auto it = axes_.find(name); it != axes_.end()) return it->second.raw;
    if (unknownAxes_.insert(std::string(name)).second)
        Log::Error("input axis '", name, "' is not set up in the input configuration");
    return 0;
}

// Lists the touches, then the mouse unless it is already there as a touch, so it does not appear
// twice. A touch that ended is listed as not pressed, which is how ForwardToInterface passes on
// the release.
std::vector<PointerState> InputSystem::Pointers() const {
    std::vector<PointerState> out;
    bool mouseSeen = false;
    for (const Touch& t : touches_) {
        PointerState p{t.fingerId, t.position, !Ending(t.phase), {}};
        if (t.fingerId == kMouseFingerId) {
            mouseSeen = true;
            p.scrollDelta = scroll_;
        }
        out.push_back(p);
    }
    // A mouse that has not been used is left out, so play by touch alone shows no extra pointer.
    if (!mouseSeen && mouseUsed_)
        out.push_back({kMouseFingerId, mousePosition_, held_[size_t(KeyCode::Mouse0)], scroll_});
    return out;
}

} // namespace dv
