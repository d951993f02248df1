/*
 * One PumpInput call empties SDL's event queue and turns the events into Inject calls on the
 * InputSystem, or into handler callbacks for window events and screenshots. Mouse motion goes one
 * of three ways: raw motion while the game locks the cursor, degrees collected in lookX_ and
 * lookY_ while the right button is held, or else a position. PumpMouseLook then spends the
 * collected degrees as stick deflection on the virtual pad. Real pads stay in pads_ from their
 * "added" event until they are removed or the object is destroyed.
 */
#include "engine/frontend/DeviceInput.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/frontend/Window.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Screen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace dv {

namespace {

// Letters, digits and function keys are mapped by offset, so KeyCode has to number those runs in
// SDL's order: SDLK_c is 2 past SDLK_a and becomes A + 2. Both Enter keys give Return, so the game
// cannot tell them apart. A key without a mapping gives nullopt and Handle drops it.
std::optional<KeyCode> MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + int(k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + int(k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + int(k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_MINUS:
        return KeyCode::Minus;
    case SDLK_EQUALS:
        return KeyCode::Equals;
    case SDLK_COMMA:
        return KeyCode::Comma;
    case SDLK_PERIOD:
        return KeyCode::Period;
    case SDLK_SLASH:
        return KeyCode::Slash;
    case SDLK_SEMICOLON:
        return KeyCode::Semicolon;
    case SDLK_QUOTE:
        return KeyCode::Quote;
    case SDLK_LEFTBRACKET:
        return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET:
        return KeyCode::RightBracket;
    case SDLK_BACKSLASH:
        return KeyCode::Backslash;
    case SDLK_BACKQUOTE:
        return KeyCode::BackQuote;
    default:
        return std::nullopt;
    }
}

// SDL counts left, middle, right, while the engine's numbers are 0 left, 1 right, 2 middle, so the
// last two swap places. Other buttons give -1, which Handle ignores.
int MouseButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

DeviceInput::DeviceInput(Window& window, Handlers handlers)
    : window_(window), handlers_(std::move(handlers)) {}

// The controllers are closed before their subsystem is shut down, since their handles belong to
// it. Relative mode is switched off so that the desktop gets its pointer back. controllersOpen_
// keeps the quit paired with an init that succeeded.
DeviceInput::~DeviceInput() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    pads_.clear();
    if (mouseLook_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (controllersOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A failure is logged and not passed on, so keyboard and mouse work without pads. SDL counts
// subsystem inits and the destructor quits once, so this should be called once.
void DeviceInput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        controllersOpen_ = true;
    else
        Log::Warning("game controllers unavailable: ", SDL_GetError());
    // Pads already plugged in arrive as "added" events on the first pump.
}

Vector2 DeviceInput::ToScreen(int x, int y) const {
    int w = 1, h = 1;
    window_.WindowSize(w, h);
    const float sx = float(Screen::Width()) / float(w), sy = float(Screen::Height()) / float(h);
    // The half pixel aims at pixel centres, and h - y flips SDL's downward y. With an 800x600
    // window and a 1600x1200 Screen, the top-left pixel (0, 0) becomes (1, 1199) and the bottom
    // row, y = 599, becomes 1.
    return {(float(x) + 0.5f) * sx, (float(h - y) - 0.5f) * sy};
}

// Compares what is wanted with what is set, so SDL is called on a change and repeated calls cost
// little. A change also drops the degrees not yet turned, so the view stops when the button is
// released.
void DeviceInput::SyncMouseLook() {
    const bool look = lookHeld_ || Cursor::Locked();
    if (look == mouseLook_) return;
    mouseLook_ = look;
    SDL_SetRelativeMouseMode(look ? SDL_TRUE : SDL_FALSE);
    lookX_ = lookY_ = 0;
}

// The sync comes first because the game may have locked or freed the cursor since the last pump,
// and Handle sorts motion by that state. Mouse look is pumped last so that it includes the motion
// just read.
void DeviceInput::PumpInput(InputSystem& input, int64_t) {
    SyncMouseLook();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e, input);
    PumpMouseLook(input);
}

void DeviceInput::Handle(const SDL_Event& e, InputSystem& input) {
    switch (e.type) {
    case SDL_QUIT:
        if (handlers_.quit) handlers_.quit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (handlers_.resized) handlers_.resized();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (handlers_.focus) handlers_.focus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            if (handlers_.minimised) handlers_.minimised(e.window.event == SDL_WINDOWEVENT_MINIMIZED);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        // Auto-repeat is dropped before any key is looked at, so a held key is one press and a
        // held F11 toggles once. Typed text still repeats, as it arrives through SDL_TEXTINPUT.
        if (down && e.key.repeat) break;
        // The front end's own keys.
        if (e.key.keysym.sym == SDLK_F11 ||
            (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
            if (down) window_.ToggleFullScreen();
            break;
        }
        // The break is outside the inner test, so the release of F12 is kept from the game as
        // well.
        if (e.key.keysym.sym == SDLK_F12) {
            if (down && handlers_.screenshot) handlers_.screenshot();
            break;
        }
        // The console's key is the one under Escape whatever the keyboard's layout calls it.
        if (e.key.keysym.scancode == SDL_SCANCODE_GRAVE)
            input.InjectKey(KeyCode::BackQuote, down);
        else if (auto key = MapKey(e.key.keysym.sym))
            input.InjectKey(*key, down);
        break;
    }
    case SDL_TEXTINPUT:
        input.InjectText(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        // The lock has to be tested first, because mouseLook_ is also true while the cursor is
        // locked. In both captured modes yrel is negated, as SDL counts y downward.
        if (Cursor::Locked()) {
            // The game turns the view by the motion itself, at any speed.
            input.InjectMouseMotion(Vector2(float(e.motion.xrel), -float(e.motion.yrel)));
        } else if (mouseLook_) {
            // Collected rather than sent, because a stick sets a turning speed and not an angle.
            // At 0.2 degrees per pixel, 50 pixels ask for 10 degrees.
            lookX_ += float(e.motion.xrel) * MouseLookDegreesPerPixel;
            lookY_ -= float(e.motion.yrel) * MouseLookDegreesPerPixel; // moving up looks up
        } else {
            input.InjectMousePosition(ToScreen(e.motion.x, e.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const int button = MouseButton(e.button.button);
        if (button < 0) break;
        if (button == 1) { // right button: mouse look while held, also where the game frees the cursor
            lookHeld_ = down;
            // Done at once rather than at the next pump, so that the test below and any motion
            // events still in the queue see the new mode.
            SyncMouseLook();
        }
        // The press that starts mouse look sends no position, so the pointer stays where it last
        // was for the game. Left clicks and releases do send one, so they land where SDL reports
        // them.
        if (button == 0 || !mouseLook_ || !down) input.InjectMousePosition(ToScreen(e.button.x, e.button.y));
        input.InjectMouseButton(button, down);
        break;
    }
    case SDL_MOUSEWHEEL:
        input.InjectMouseScroll(Vector2(float(e.wheel.x), float(e.wheel.y)));
        break;
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) {
            Log::Warning("gamepad ", e.cdevice.which, " cannot be opened: ", SDL_GetError());
            break;
        }
        // The "added" event carries a device index, but the later removal, axis and button events
        // carry the instance id, so pads_ is keyed by the latter.
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // SDL can announce a pad that is already open. Opening it again only raised SDL's
        // reference count, so this close gives back the extra reference and the pad keeps working.
        if (pads_.count(id)) {
            SDL_GameControllerClose(c);
            break;
        }
        int slot = 1;
        // Finds the lowest free slot from 1 to 15. With pads in slots 1 and 3, slot 1 is taken and
        // the new pad gets 2. When all fifteen are in use, slot reaches MouseLookPad and the pad
        // is closed again, which keeps that slot for mouse look.
        for (bool taken = true; taken && slot < MouseLookPad;) {
            taken = false;
            for (auto& [other, pad] : pads_)
                if (pad.slot == slot) taken = true;
            if (taken) ++slot;
        }
        if (slot >= MouseLookPad) {
            SDL_GameControllerClose(c);
            break;
        }
        pads_[id] = Pad{c, slot};
        const char* name = SDL_GameControllerName(c);
        input.InjectJoystickConnected(slot, name ? name : "Gamepad");
        Log::Info("gamepad connected: ", name ? name : "Gamepad", " (pad ", slot, ")");
        break;
    }
    // The slot is free again once the entry is erased, so the next pad plugged in may take it.
    // Pads refused or never opened are not in pads_ and are skipped.
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it == pads_.end()) break;
        input.InjectJoystickDisconnected(it->second.slot);
        Log::Info("gamepad disconnected (pad ", it->second.slot, ")");
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
        pads_.erase(it);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        if (it == pads_.end()) break;
        // SDL's axis order is the one the input configuration numbers: left X/Y, right X/Y, triggers.
        input.InjectJoystickAxis(it->second.slot, e.caxis.axis,
                                 std::max(-1.0f, float(e.caxis.value) / 32767.0f));
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        // Button events carry no slot, so button 0 of any pad is the same JoystickButton0. The
        // limit keeps the sum within sixteen consecutive key codes.
        if (!pads_.count(e.cbutton.which) || e.cbutton.button > 15) break;
        input.InjectKey(KeyCode(int(KeyCode::JoystickButton0) + e.cbutton.button),
                        e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    default:
        break;
    }
}

float DeviceInput::StickFor(const InputSystem& input, const std::string& name, float& degrees, float dt,
                            int& axis) const {
    // The axis turns the view by value x scale degrees per second; find the stick position that
    // reads as this frame's share of `degrees` through its dead zone, and keep what does not fit.
    dt = std::max(dt, 1e-3f);
    // The first joystick axis of that name with a non-zero scale is used. With scale 100, dead
    // zone 0.2 and a 0.02 s frame, 1 degree gives value 0.5 and a raw stick of 0.2 + 0.5 x 0.8 =
    // 0.6. Asking for 5 degrees clamps value to 1, turns 2 and leaves 3 for later frames.
    for (const InputAxisDef& def : input.Config().axes) {
        if (def.name != name || def.type != InputAxisType::Joystick || def.scale == 0) continue;
        axis = def.axis;
        const float value = std::clamp(degrees / (def.scale * dt), -1.0f, 1.0f);
        degrees -= value * def.scale * dt;
        // A value this small must return a true zero, since the next line would lift it to the
        // edge of the dead zone.
        if (std::fabs(value) < 1e-4f) return 0;
        const float raw = (value > 0 ? 1.0f : -1.0f) * (def.dead + std::fabs(value) * (1 - def.dead));
        return def.invert ? -raw : raw;
    }
    // With no matching axis the degrees are discarded, so they cannot pile up, and axis keeps the
    // caller's -1.
    degrees = 0;
    return 0;
}

void DeviceInput::PumpMouseLook(InputSystem& input) {
    static const std::string horizontal = "GamepadHorizontalRotation", vertical = "GamepadVerticalRotation";
    if (!mouseLook_ && !lookInjected_) return;
    // Frozen time turns nothing; keep no backlog that would swing the view afterwards.
    if (Time::TimeScale() == 0) lookX_ = lookY_ = 0;
    // Limits the backlog to a quarter turn each way, so a fast flick does not keep the view
    // turning for long.
    lookX_ = std::clamp(lookX_, -90.0f, 90.0f);
    lookY_ = std::clamp(lookY_, -90.0f, 90.0f);
    const float dt = Time::UnscaledDeltaTime();
    int axisX = -1, axisY = -1;
    const float stickX = StickFor(input, horizontal, lookX_, dt, axisX);
    const float stickY = StickFor(input, vertical, lookY_, dt, axisY);
    if (axisX < 0 && axisY < 0 && !lookWarned_) {
        Log::Warning("mouse look needs pad axes named ", horizontal, " and ", vertical,
                     " in the input configuration");
        lookWarned_ = true;
    }
    if (axisX >= 0) input.InjectJoystickAxis(MouseLookPad, axisX, stickX);
    if (axisY >= 0) input.InjectJoystickAxis(MouseLookPad, axisY, stickY);
    // Once the button is up and the turn is spent, the virtual stick rests at the centre.
    lookInjected_ =
        mouseLook_ || std::fabs(lookX_) > 1e-3f || std::fabs(lookY_) > 1e-3f || stickX != 0 || stickY != 0;
}

} // namespace dv
