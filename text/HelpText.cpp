#include "text/HelpText.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "text/TextKey.h"

namespace Duskvane {

std::string HelpText::GetTextFromDict(std::string_view key) const {
    auto it = textForCurrentLanguage.find(FoldTextKey(key));
    return it != textForCurrentLanguage.end() ? it->second : std::string();
}

void HelpText::FillDictionary() {
    textForCurrentLanguage = {};
    dv::Log::Warning("[HelpText] the help table is not loaded: its loader is not built yet");
}

void HelpText::Awake() {
    FillDictionary();
    instance = this;
}

DV_REGISTER_COMPONENT(HelpText)

} // namespace Duskvane
