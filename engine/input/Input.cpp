/*
 * Forwards each static query to the InputSystem of the current engine and gives an idle value when
 * there is no engine. Keys, mouse buttons, scroll and motion go through Unblocked, so they also
 * read as idle while gameInputBlocked is set. Mouse position, touches, axes, joystick names and
 * typed text go through Current and ignore that flag. Nothing is cached here, so a change of
 * engine shows at the next call.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace dv {

namespace {
InputSystem* Current() {
    return Engine::HasCurrent() ? &InputSystem::Of(Engine::Current()) : nullptr;
}

/// The system, unless the game's keys and mouse are held back from it now.
InputSystem* Unblocked() {
    InputSystem* input = Current();
    return input && !input->gameInputBlocked ? input : nullptr;
}

// Buttons 0 to 6 map by offset, so 2 gives Mouse0 + 2. Other numbers become None, which InjectKey
// refuses to queue, so they read as not held.
KeyCode MouseKey(int button) {
    return button >= 0 && button <= 6 ? KeyCode(int(KeyCode::Mouse0) + button) : KeyCode::None;
}
} // namespace

// Callers compare finger ids with either constant, so the build stops if the two drift apart.
static_assert(Input::kMouseFingerId == InputSystem::kMouseFingerId);

bool Input::GetKey(KeyCode key) {
    return Unblocked() && Unblocked()->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Unblocked() && Unblocked()->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Unblocked() && Unblocked()->GetKeyUp(key);
}
bool Input::AnyKey() {
    return Unblocked() && Unblocked()->AnyKey();
}
bool Input::AnyKeyDown() {
    return Unblocked() && Unblocked()->AnyKeyDown();
}

bool Input::GetMouseButton(int button) {
    return GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return GetKeyUp(MouseKey(button));
}
Vector2 Input::MousePosition() {
    return Current() ? Current()->MousePosition() : Vector2{};
}
Vector2 Input::MouseScrollDelta() {
    return Unblocked() ? Unblocked()->MouseScrollDelta() : Vector2{};
}
Vector2 Input::MouseMotion() {
    return Unblocked() ? Unblocked()->MouseMotion() : Vector2{};
}
bool Input::MouseAsTouch() {
    return Current() && Current()->mouseAsTouch;
}

void Input::SetMouseAsTouch(bool on) {
    if (InputSystem* input = Current()) input->mouseAsTouch = on;
}

int Input::TouchCount() {
    return Current() ? int(Current()->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* input = Current();
    const int count = input ? int(input->Touches().size()) : 0;
    // With no system the count is 0, so index 0 is out of range too. The Canceled phase lets a
    // caller treat the result as a touch that is over.
    if (index < 0 || index >= count) {
        Log::Error("Input::GetTouch(", index, ") with ", count, " touches");
        Touch none;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return input->Touches()[size_t(index)];
}

std::vector<Touch> Input::Touches() {
    return Current() ? Current()->Touches() : std::vector<Touch>{};
}

float Input::GetAxis(std::string_view name) {
    return Current() ? Current()->GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    return Current() ? Current()->GetAxisRaw(name) : 0.0f;
}

std::vector<std::string> Input::GetJoystickNames() {
    return Current() ? Current()->JoystickNames() : std::vector<std::string>{};
}

std::string Input::InputString() {
    return Current() ? Current()->InputString() : std::string();
}

} // namespace dv
