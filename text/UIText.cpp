/*
 * Turns language numbers into table keys and reloads the texts, silently on Awake and with an
 * event when a refresh is asked for.
 */
#include "text/UIText.h"

#include "core/GameSettings.h"
#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

std::string UIText::GetLanguageAlias(int language) {
    return GameSettings::LanguageAliasOf(language);
}

std::string UIText::GetLanguageName(int language) const {
    return GetTextFromDict(languagePrefix + GetLanguageAlias(language));
}

void UIText::FillDictionary(bool refresh) {
    LoadCurrentLanguage();
    // Raised after the load, so listeners already read the new texts.
    if (refresh) EventUpdateByNewLanguage.Invoke();
}

void UIText::Awake() {
    FillDictionary(false);
}

} // namespace Duskvane
