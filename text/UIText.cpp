#include "text/UIText.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

#include <stdexcept>

namespace Duskvane {

std::string UIText::GetLanguageAlias(int language) {
    switch (language) {
    case 10: return "En";
    case 15: return "De";
    case 30: return "Ru";
    case 38: return "Ua";
    default: throw std::invalid_argument("Для данного текущего языка нет префикса.");
    }
}

std::string UIText::GetTextFromDict(std::string_view key) const {
    auto it = textForCurrentLanguage.find(key);
    return it != textForCurrentLanguage.end() ? it->second : missingText;
}

std::string UIText::GetLanguageName(int language) const {
    return GetTextFromDict(languagePrefix + GetLanguageAlias(language));
}

void UIText::FillDictionary(bool refresh) {
    dv::Log::Warning("[UIText] the interface table is not loaded: its loader is not built yet");
    if (refresh) EventUpdateByNewLanguage.Invoke();
}

void UIText::Awake() {
    FillDictionary(false);
    instance = this;
}

DV_REGISTER_COMPONENT(UIText)

} // namespace Duskvane
