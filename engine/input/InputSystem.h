// Device input for one engine. The front end, tests and automation inject events at any time;
// BeginFrame latches them into the frame's state (keys down/held/up, touches with one phase each,
// the mouse, axes), which stays fixed for the whole frame and is read through Input.
// Screen points are pixels from the bottom-left, as the UI lays out.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/InputConfig.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <bitset>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class InputSource;

/// A pointer as the UI sees it at the start of a frame: a finger, or the mouse.
struct PointerState {
    int pointerId = 0; ///< the finger id; the mouse is Input::kMouseFingerId
    Vector2 position;
    bool pressed = false;
    Vector2 scrollDelta; ///< the mouse wheel, for the mouse pointer
};

class InputSystem : public EngineSystem {
public:
    static constexpr int kMouseFingerId = -1;
    static constexpr int kMaxJoysticks = 16;
    static constexpr int kMaxJoystickAxes = 16;

    InputSystem(); ///< with the configuration asset "Input/InputManager" when it can be read
    /// The system of `engine`, made on first use.
    static InputSystem& Of(Engine& engine);

    // Configuration.
    void SetConfig(InputConfig config);
    const InputConfig& Config() const { return config_; }
    bool LoadDefaultConfig(); ///< "Input/InputManager"; false (logged) when missing or broken
    bool mouseAsTouch = true; ///< the left mouse button held counts as a touch (desktop play)
    /// While set (an open console), Input tells the game that no key is held or pressed and the
    /// mouse neither moves nor scrolls; this system's own getters still tell the truth.
    bool gameInputBlocked = false;

    // Injection: queued, seen from the next BeginFrame on, in order.
    void InjectKey(KeyCode key, bool down);
    void InjectMouseButton(int button, bool down); ///< 0 left, 1 right, 2 middle
    void InjectMousePosition(const Vector2& position);
    void InjectMouseScroll(const Vector2& delta);
    /// Mouse movement in pixels (y up) while the cursor is captured and its position stands still.
    void InjectMouseMotion(const Vector2& delta);
    void InjectTouch(int fingerId, const Vector2& position, TouchPhase phase);
    /// Puts the named axis's device at `value` (-1..1 for sticks) until injected again; the axis's
    /// dead zone, scale and inversion still apply.
    void InjectAxis(std::string_view name, float value);
    void InjectJoystickAxis(int joystick, int axis, float value); ///< joystick 1..; -1..1
    void InjectJoystickConnected(int joystick, std::string name); ///< joystick 1..
    void InjectJoystickDisconnected(int joystick);
    void InjectText(std::string_view utf8);

    /// Sources are asked for their events first thing in BeginFrame; not owned.
    void AddSource(InputSource* source);
    void RemoveSource(InputSource* source);

    // The frame's state.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool AnyKey() const { return held_.any(); }
    bool AnyKeyDown() const { return down_.any(); }
    Vector2 MousePosition() const { return mousePosition_; }
    Vector2 MouseScrollDelta() const { return scroll_; }
    Vector2 MouseMotion() const { return motion_; }
    const std::vector<Touch>& Touches() const { return touches_; }
    /// The axis's value this frame; an unknown name logs an error once and reads 0.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const; ///< without the smoothing of key axes
    const std::vector<std::string>& JoystickNames() const { return joystickNames_; } ///< "" = slot empty
    const std::string& InputString() const { return text_; } ///< text typed this frame
    /// Every pointer for the UI this frame: the touches, and the mouse (once it was used) unless it
    /// is one of them.
    std::vector<PointerState> Pointers() const;

    /// Latches the events, then hands the pointers, text and editing keys that changed to the
    /// engine's EventSystem (if one is registered) and lets it process them in this same frame.
    void BeginFrame() override;

private:
    enum class EventKind {
        Key,
        MousePosition,
        Scroll,
        Motion,
        Touch,
        Axis,
        JoystickAxis,
        JoystickConnected,
        Text
    };
    struct InputEvent {
        InputEvent(EventKind k, int a_ = 0, int b_ = 0) : kind(k), a(a_), b(b_) {}
        EventKind kind;
        int a = 0, b = 0;
        float value = 0;
        Vector2 point;
        TouchPhase phase = TouchPhase::Began;
        std::string text;
    };
    struct TouchTrack {
        Touch touch;
        Vector2 lastFramePosition;
        double changedAt = 0; ///< unscaled time of the last change
        bool changedThisFrame = false;
    };
    struct AxisState {
        float value = 0, raw = 0;
    };

    void Latch(std::vector<InputEvent>& events);
    void ForwardToInterface();
    bool ApplyTouch(const InputEvent& e, std::set<int>& blocked);
    TouchTrack* FindTouch(int fingerId);
    void UpdateAxes(float dt);
    float JoystickValue(const InputAxisDef& def) const;
    float MouseValue(const InputAxisDef& def) const;

    InputConfig config_;
    std::vector<InputEvent> queue_;
    std::vector<InputSource*> sources_;

    std::bitset<size_t(KeyCode::Count)> held_, down_, up_;
    Vector2 mousePosition_, previousMousePosition_, scroll_, motion_;
    std::vector<TouchTrack> tracks_;
    std::vector<Touch> touches_;
    std::vector<std::string> joystickNames_;
    float joystickAxes_[kMaxJoysticks][kMaxJoystickAxes] = {};
    std::map<std::string, float, std::less<>> injectedAxes_;
    std::vector<float> keyAxisValues_; ///< smoothed value per config entry
    std::map<std::string, AxisState, std::less<>> axes_;
    std::string text_;
    bool mouseUsed_ = false;
    std::map<int, PointerState> submitted_; ///< what the EventSystem was last told, per pointer
    mutable std::set<std::string, std::less<>> unknownAxes_;
};

} // namespace dv
