// Feeds the engine's input system from SDL: keyboard keys and text, the mouse (its position in
// Screen pixels from the bottom-left; the left button also counts as a touch, as the input system
// is set up to do), the captured mouse's motion while the game locks the cursor (Cursor::Locked),
// else mouse look while the right button is held (as a stick on a virtual pad), game
// controllers mapped to the pad axes and buttons, plugged and unplugged at any time. Window
// events (close, resize, focus, minimise) and the front end's own keys (F11, F12) are handed on.
#pragma once

#include "engine/input/InputSource.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <map>
#include <string>

union SDL_Event;

namespace dv {

class Window;

class DeviceInput : public InputSource {
public:
    struct Handlers {
        std::function<void()> quit;          ///< window closed
        std::function<void()> resized;       ///< the drawable size changed
        std::function<void()> screenshot;    ///< F12
        std::function<void(bool)> focus;     ///< window gained / lost the keyboard
        std::function<void(bool)> minimised; ///< true when hidden, false when shown again
    };

    /// The pad slot mouse look drives; left empty by real pads' numbering.
    static constexpr int MouseLookPad = 16;
    static constexpr float MouseLookDegreesPerPixel = 0.2f;

    DeviceInput(Window& window, Handlers handlers);
    ~DeviceInput() override;
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    /// Opens SDL's controller support (failing that, pads are simply not seen).
    void Open();
    void PumpInput(InputSystem& input, int64_t frame) override;

    /// Window mouse coordinates to Screen pixels (bottom-left origin, Screen's resolution).
    Vector2 ToScreen(int x, int y) const;
    int ConnectedPads() const { return int(pads_.size()); }
    bool MouseLookActive() const { return mouseLook_; }

private:
    void Handle(const SDL_Event& e, InputSystem& input);
    void PumpMouseLook(InputSystem& input);
    /// Captures or frees the mouse as the game's cursor lock and the right button ask.
    void SyncMouseLook();
    /// Stick position on the pad axis of `name` that turns this frame's share of `degrees`; what
    /// does not fit in one frame is left in `degrees`. `axis` is -1 when the name has no pad axis.
    float StickFor(const InputSystem& input, const std::string& name, float& degrees, float dt,
                   int& axis) const;

    Window& window_;
    Handlers handlers_;
    bool controllersOpen_ = false;
    struct Pad {
        void* controller;
        int slot;
    };
    std::map<int, Pad> pads_; ///< by SDL joystick instance id
    bool mouseLook_ = false;
    bool lookHeld_ = false;       ///< the right button is down
    float lookX_ = 0, lookY_ = 0; ///< degrees still to turn
    bool lookWarned_ = false;
    bool lookInjected_ = false; ///< the virtual stick is off centre
};

} // namespace dv
