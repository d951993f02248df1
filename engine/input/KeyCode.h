// Keys and buttons the game can ask about: keyboard keys, mouse buttons and gamepad buttons, with
// their names as scripts and the input configuration write them ("Space", "LeftShift", "F5", "A").
#pragma once

#include <optional>
#include <string_view>

namespace dv {

// clang-format off
enum class KeyCode : int {
    None,
    Backspace, Tab, Return, Escape, Space, Delete,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, BackQuote,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6, ///< left, right, middle, then extra buttons
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4, JoystickButton5,
    JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9, JoystickButton10, JoystickButton11,
    JoystickButton12, JoystickButton13, JoystickButton14, JoystickButton15,
    Count
};
// clang-format on

/// The key's name as written above ("LeftShift"); "None" for anything out of range.
std::string_view KeyCodeName(KeyCode key);
/// The key of a name, ignoring case; "0".."9" are the digit keys and "Up", "Down", "Left", "Right"
/// the arrows. Empty for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

} // namespace dv
