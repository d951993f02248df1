/*
 * Translates key codes to names and back through one table indexed by the enum value. Both
 * directions read kNames, so its entries must stand in the same order as the KeyCode enumerators;
 * a key inserted in only one of them shifts the names after it. Lookup by name tries a single
 * digit, then the short aliases, then the table.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace dv {

namespace {

// clang-format off
constexpr std::array<std::string_view, size_t(KeyCode::Count)> kNames = {
    "None",
    "Backspace", "Tab", "Return", "Escape", "Space", "Delete",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow",
    "Insert", "Home", "End", "PageUp", "PageDown",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "Comma", "Period", "Slash", "Semicolon", "Quote", "LeftBracket", "RightBracket",
    "Backslash", "BackQuote",
    "Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5", "Mouse6",
    "JoystickButton0", "JoystickButton1", "JoystickButton2", "JoystickButton3", "JoystickButton4",
    "JoystickButton5", "JoystickButton6", "JoystickButton7", "JoystickButton8", "JoystickButton9",
    "JoystickButton10", "JoystickButton11", "JoystickButton12", "JoystickButton13", "JoystickButton14",
    "JoystickButton15",
};
// clang-format on

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths let the loop index b with a's positions.
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values other than EOF, hence the casts to unsigned
    // char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int i = int(key);
    return i >= 0 && i < int(KeyCode::Count) ? kNames[size_t(i)] : kNames[0];
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return KeyCode(int(KeyCode::Alpha0) + (name[0] - '0'));
    struct Alias {
        std::string_view name;
        KeyCode key;
    };
    static constexpr Alias kAliases[] = {{"Up", KeyCode::UpArrow},     {"Down", KeyCode::DownArrow},
                                         {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow},
                                         {"Enter", KeyCode::Return},   {"Esc", KeyCode::Escape}};
    for (const Alias& a : kAliases)
        if (SameIgnoringCase(a.name, name)) return a.key;
    // Starts at 1, so "None" counts as an unknown name and gives nullopt, not KeyCode::None.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (SameIgnoringCase(kNames[i], name)) return KeyCode(int(i));
    return std::nullopt;
}

} // namespace dv
