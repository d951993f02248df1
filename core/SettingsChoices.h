// The player's settings as the settings screens offer them (the main menu's popup and the pause
// screen's tab): what each button steps to next and the interface key that names the current
// choice. The steps store through GameSettings, so its events fire as for any other change.
#pragma once

#include "core/GameSettings.h"

#include <string>

namespace Duskvane::SettingsChoices {

/// Low, Middle, High, then Low again.
TypeQualityLevel NextQualityLevel(TypeQualityLevel level);
/// Joystick, Touchpad, then Joystick again.
TypeRotationControll NextRotationControll(TypeRotationControll type);
/// Low, Middle, High, then Low again.
TypeSensetivityMovementAndRotation NextSensetivity(TypeSensetivityMovementAndRotation value);

std::string QualityLevelKey(TypeQualityLevel level); ///< "graphicsLow", "graphicsMiddle", "graphicsHigh"
std::string MusicKey(bool enabled);                  ///< "soundOn", "soundOff"
std::string AutoaimKey(bool enabled);                ///< "gamepadOn", "gamepadOff"
std::string RotationControllKey(TypeRotationControll type); ///< "controlRotationType" + its number
/// The graphics texts again: "graphicsLow" for Low, and so on.
std::string SensetivityKey(TypeSensetivityMovementAndRotation value);

/// Each stores the next choice of its setting and returns it.
TypeQualityLevel StepQualityLevel();
bool ToggleMusic();
bool ToggleAutoaim();
TypeRotationControll StepRotationControll();
TypeSensetivityMovementAndRotation StepSensetivity();

} // namespace Duskvane::SettingsChoices
