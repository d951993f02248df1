#include "core/GameSettings.h"

#include "core/GraphicsLevelHelper.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "services/AnalyticsEventsHelper.h"
#include "text/HelpText.h"
#include "text/ItemsText.h"
#include "text/LocalizationSavesNames.h"
#include "text/NamesText.h"
#include "text/NotepadText.h"
#include "text/UIText.h"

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

bool GameSettings::ParseBool(const std::string& text, bool& out) {
    // Case-insensitive "true"/"false" with surrounding blanks allowed, as boolean texts are read elsewhere.
    const auto first = text.find_first_not_of(" \t\r\n");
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
        AnalyticsEventsHelper::LogException(std::current_exception());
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
    if (std::find(AviableLanguages.begin(), AviableLanguages.end(), language) == AviableLanguages.end())
        language = language == Language::Belarusian ? Language::Russian : Language::English;
    Store().SetInt(PreferenceKeys::Lang, language);
    return language;
}

void GameSettings::SetCurrentLanguage(int language) {
    if (language == CurrentLanguage()) return;
    Store().SetInt(PreferenceKeys::Lang, language);
    // The interface table first: its refresh event redraws every open screen.
    // The menu carries only the interface and save-name tables, so each table may be absent.
    if (auto* t = dv::Managers::Find<UIText>()) t->FillDictionary(true);
    if (auto* t = dv::Managers::Find<LocalizationSavesNames>()) t->FillDictionary();
    if (auto* t = dv::Managers::Find<ItemsText>()) t->FillDictionary();
    if (auto* t = dv::Managers::Find<HelpText>()) t->FillDictionary();
    if (auto* t = dv::Managers::Find<NotepadText>()) t->FillNotepad();
    if (auto* t = dv::Managers::Find<NamesText>()) t->FillNotepad();
}

std::string GameSettings::LanguageAlias() {
    return UIText::GetLanguageAlias(CurrentLanguage());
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
    static dv::Event<>& made = MakeEvent(e);
    return made;
}

dv::Event<>& GameSettings::OnAutoaimEnabledChanged() {
    static dv::Event<> e;
    static dv::Event<>& made = MakeEvent(e);
    return made;
}

} // namespace Duskvane
