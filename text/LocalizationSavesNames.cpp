#include "text/LocalizationSavesNames.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "text/TextKey.h"

namespace Duskvane {

std::string LocalizationSavesNames::GetTextFromDict(std::string_view key) const {
    constexpr std::string_view quicksave = "quicksave";
    auto lookup = [this](const std::string& folded) {
        auto it = textForCurrentLanguage.find(folded);
        return it != textForCurrentLanguage.end() ? it->second : std::string();
    };
    if (key.starts_with(quicksave)) {
        std::string text = lookup(std::string(quicksave));
        if (key.size() > quicksave.size()) text += " " + std::string(key.substr(quicksave.size()));
        return text;
    }
    return lookup(FoldTextKey(key));
}

void LocalizationSavesNames::FillDictionary() {
    textForCurrentLanguage = {};
    dv::Log::Warning("[LocalizationSavesNames] the save names table is not loaded: its loader is not built yet");
}

void LocalizationSavesNames::Awake() {
    FillDictionary();
    instance = this;
}

DV_REGISTER_COMPONENT(LocalizationSavesNames)

} // namespace Duskvane
