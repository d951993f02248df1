#include "text/NamesText.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "text/TextKey.h"

namespace Duskvane {

std::string NamesText::GetTextFromDict(std::string_view key) const {
    auto it = textForCurrentLanguage.find(FoldTextKey(key));
    return it != textForCurrentLanguage.end() ? it->second : "MISSING_CHARACTER_NAME";
}

void NamesText::FillNotepad() {
    textForCurrentLanguage = {};
    dv::Log::Warning("[NamesText] the names table is not loaded: its loader is not built yet");
}

void NamesText::Awake() {
    FillNotepad();
    instance = this;
}

DV_REGISTER_COMPONENT(NamesText)

} // namespace Duskvane
