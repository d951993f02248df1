#include "text/UIText.h"

#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

namespace Duskvane {

std::string UIText::GetLanguageAlias(int language) {
    switch (language) {
    case 10:
        return "En";
    case 15:
        return "De";
    case 30:
        return "Ru";
    case 38:
        return "Ua";
    default:
        throw std::invalid_argument("Для данного текущего языка нет префикса.");
    }
}

std::string UIText::GetLanguageName(int language) const {
    return GetTextFromDict(languagePrefix + GetLanguageAlias(language));
}

void UIText::FillDictionary(bool refresh) {
    LoadCurrentLanguage();
    if (refresh) EventUpdateByNewLanguage.Invoke();
}

void UIText::Awake() {
    FillDictionary(false);
}

} // namespace Duskvane
