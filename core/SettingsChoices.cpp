/*
 * Turns a press of a settings button into a stored value and a text key. The Next functions only
 * compute the following choice and the Key functions only name one; the Step and Toggle functions
 * read the current value from GameSettings, advance it, store it and return it, so a caller can
 * pass the result straight to the matching Key function.
 */
#include "core/SettingsChoices.h"

namespace Duskvane::SettingsChoices {

TypeQualityLevel NextQualityLevel(TypeQualityLevel level) {
    switch (level) {
    case TypeQualityLevel::Low:
        return TypeQualityLevel::Middle;
    case TypeQualityLevel::Middle:
        return TypeQualityLevel::High;
    case TypeQualityLevel::High:
        break;
    }
    // High wraps around to here, and so does a value outside the enum, so a bad stored level
    // recovers on the next step.
    return TypeQualityLevel::Low;
}

TypeRotationControll NextRotationControll(TypeRotationControll type) {
    // Any value other than Joystick leads back to Joystick.
    return type == TypeRotationControll::Joystick ? TypeRotationControll::Touchpad
                                                  : TypeRotationControll::Joystick;
}

std::string QualityLevelKey(TypeQualityLevel level) {
    switch (level) {
    case TypeQualityLevel::Low:
        return "graphicsLow";
    case TypeQualityLevel::High:
        return "graphicsHigh";
    case TypeQualityLevel::Middle:
        break;
    }
    // An unknown level is shown as Middle, although NextQualityLevel steps it to Low.
    return "graphicsMiddle";
}

std::string MusicKey(bool enabled) {
    return enabled ? "soundOn" : "soundOff";
}

std::string AutoaimKey(bool enabled) {
    return enabled ? "gamepadOn" : "gamepadOff";
}

std::string RotationControllKey(TypeRotationControll type) {
    // The key ends in the enumerator's number, so renumbering the enum changes which text is
    // shown.
    return "controlRotationType" + std::to_string(static_cast<int>(type));
}

TypeQualityLevel StepQualityLevel() {
    const TypeQualityLevel next = NextQualityLevel(GameSettings::QualityLevel());
    GameSettings::SetQualityLevel(next);
    return next;
}

bool ToggleMusic() {
    const bool next = !GameSettings::MusicEnabled();
    GameSettings::SetMusicEnabled(next);
    return next;
}

bool ToggleAutoaim() {
    const bool next = !GameSettings::AutoaimByDistanceEnabled();
    GameSettings::SetAutoaimByDistanceEnabled(next);
    return next;
}

TypeRotationControll StepRotationControll() {
    const TypeRotationControll next = NextRotationControll(GameSettings::RotationControll());
    GameSettings::SetRotationControll(next);
    return next;
}

TypeSensetivityMovementAndRotation NextSensetivity(TypeSensetivityMovementAndRotation value) {
    using T = TypeSensetivityMovementAndRotation;
    // High and unknown values both go to Low.
    return value == T::Low ? T::Middle : value == T::Middle ? T::High : T::Low;
}

std::string SensetivityKey(TypeSensetivityMovementAndRotation value) {
    using T = TypeSensetivityMovementAndRotation;
    // Translates by name, not by number, so the two enums may be numbered differently; a value
    // that is neither Low nor High gets "graphicsMiddle".
    return QualityLevelKey(value == T::Low    ? TypeQualityLevel::Low
                           : value == T::High ? TypeQualityLevel::High
                                              : TypeQualityLevel::Middle);
}

TypeSensetivityMovementAndRotation StepSensetivity() {
    const TypeSensetivityMovementAndRotation next =
        NextSensetivity(GameSettings::SensetivityMovementAndRotation());
    GameSettings::SetSensetivityMovementAndRotation(next);
    return next;
}

} // namespace Duskvane::SettingsChoices
