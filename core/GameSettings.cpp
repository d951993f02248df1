/*
 * Reads and writes the player's settings in the preferences store, turning missing values into
 * defaults. Booleans are stored as text and read through ParseBool; enums and languages are stored
 * as numbers and read back without a range check. The setters for quality, autoaim and language
 * store first and raise their event afterwards, so a listener that reads the setting again gets
 * the new value. Reading the language can itself write to the store, on first use.
 */
#include "core/GameSettings.h"

#include "core/ExceptionSink.h"
#include "core/GraphicsLevelHelper.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"

#include <algorithm>
#include <cctype>

namespace Duskvane {

namespace {

dv::Preferences& Store() {
    return dv::Preferences::Instance();
}

dv::Event<>& MakeEvent(dv::Event<>& e) {
    e.Add([] {}); // raised without a test for listeners
    return e;
}

} // namespace

// Leaves `out` untouched when it returns false. " TRUE " gives true; "1" and "yes" are refused.
bool GameSettings::ParseBool(const std::string& text, bool& out) {
    // Case-insensitive "true"/"false" with surrounding blanks allowed, as boolean texts are read elsewhere.
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text has no first character to cut from; substr would throw on npos.
    if (first == std::string::npos) return false;
    const auto last = text.find_last_not_of(" \t\r\n");
    std::string t;
    for (char c : text.substr(first, last - first + 1))
        t += char(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true") return out = true, true;
    if (t == "false") return out = false, true;
    return false;
}

TypeQualityLevel GameSettings::QualityLevel() {
    // The device's level is not written back, so it is worked out again on each read until a level
    // is set.
    if (!Store().HasKey(PreferenceKeys::QualityLevel))
        return Helpers::GraphicsLevelHelper::GetGraphicsLevelByDevice();
    return TypeQualityLevel(Store().GetInt(PreferenceKeys::QualityLevel));
}

void GameSettings::SetQualityLevel(TypeQualityLevel level) {
    Store().SetInt(PreferenceKeys::QualityLevel, int(level));
    dv::Event<>& e = OnQualityLevelChanged();
    try {
        e.Invoke();
    } catch (...) {
        ExceptionSink::Report(std::current_exception());
        // The level is already stored, so a throwing listener costs only the notifications: those
        // dropped here hear of later changes only after subscribing again.
        e.Clear();
        e.Add([] {});
    }
}

bool GameSettings::MusicEnabled() {
    bool value = true;
    if (Store().HasKey(PreferenceKeys::Music) && ParseBool(Store().GetString(PreferenceKeys::Music), value))
        return value;
    return true;
}

void GameSettings::SetMusicEnabled(bool enabled) {
    Store().SetString(PreferenceKeys::Music, BoolText(enabled));
}

int GameSettings::CurrentLanguage() {
    if (Store().HasKey(PreferenceKeys::Lang)) return Store().GetInt(PreferenceKeys::Lang);
    int language = dv::Device::SystemLanguage();
    // Device language 3 becomes 30 and 15 stays 15; a number outside the list, such as 7, becomes
    // 10.
    if (std::find(AviableLanguages.begin(), AviableLanguages.end(), language) == AviableLanguages.end())
        language = language == Language::Belarusian ? Language::Russian : Language::English;
    Store().SetInt(PreferenceKeys::Lang, language);
    return language;
}

void GameSettings::SetCurrentLanguage(int language) {
    // On first use this comparison already stores the device's language, so choosing that same one
    // raises nothing.
    if (language == CurrentLanguage()) return;
    Store().SetInt(PreferenceKeys::Lang, language);
    // The new language stays stored even when a listener throws.
    OnLanguageChanged().Invoke();
}

std::string GameSettings::LanguageAlias() {
    return LanguageAliasOf(CurrentLanguage());
}

std::string GameSettings::LanguageAliasOf(int language) {
    switch (language) {
    case Language::English:
        return "En";
    case Language::German:
        return "De";
    case Language::Russian:
        return "Ru";
    case Language::Ukrainian:
        return "Ua";
    default:
        // Reachable through LanguageAlias too, as CurrentLanguage returns a stored language
        // unchecked.
        throw std::invalid_argument("Для данного текущего языка нет префикса.");
    }
}

TypeRotationControll GameSettings::RotationControll() {
    return TypeRotationControll(
        Store().GetInt(PreferenceKeys::RotationControll, int(TypeRotationControll::Touchpad)));
}

void GameSettings::SetRotationControll(TypeRotationControll type) {
    Store().SetInt(PreferenceKeys::RotationControll, int(type));
}

TypeSensetivityMovementAndRotation GameSettings::SensetivityMovementAndRotation() {
    return TypeSensetivityMovementAndRotation(Store().GetInt(
        PreferenceKeys::SensetivityMovementAndRotation, int(TypeSensetivityMovementAndRotation::Middle)));
}

void GameSettings::SetSensetivityMovementAndRotation(TypeSensetivityMovementAndRotation value) {
    Store().SetInt(PreferenceKeys::SensetivityMovementAndRotation, int(value));
}

int GameSettings::MovementAndRotationRealSensetivity() {
    switch (SensetivityMovementAndRotation()) {
    case TypeSensetivityMovementAndRotation::Low:
        return 57;
    case TypeSensetivityMovementAndRotation::High:
        return 75;
    // Middle, and a stored number outside the enum.
    default:
        return 66;
    }
}

bool GameSettings::AutoaimByDistanceEnabled() {
    bool value = true;
    if (Store().HasKey(PreferenceKeys::AutoaimByDistance) &&
        ParseBool(Store().GetString(PreferenceKeys::AutoaimByDistance), value))
        return value;
    return true;
}

void GameSettings::SetAutoaimByDistanceEnabled(bool enabled) {
    Store().SetString(PreferenceKeys::AutoaimByDistance, BoolText(enabled));
    dv::Event<>& e = OnAutoaimEnabledChanged();
    if (e.Empty()) return;
    try {
        e.Invoke();
    } catch (...) {
        e.Clear();
        e.Add([] {});
    }
}

dv::Event<>& GameSettings::OnQualityLevelChanged() {
    static dv::Event<> e;
    // Static, so that the empty listener is added once, on the first call, and not at each access.
    static dv::Event<>& made = MakeEvent(e);
    return made;
}

dv::Event<>& GameSettings::OnAutoaimEnabledChanged() {
    static dv::Event<> e;
    static dv::Event<>& made = MakeEvent(e);
    return made;
}

dv::Event<>& GameSettings::OnLanguageChanged() {
    static dv::Event<> e;
    return e;
}

} // namespace Duskvane
