#include "text/NotepadText.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace Duskvane {

std::string NotepadText::GetTextForPhase(int phaseIndex) const {
    auto it = notepadItems.find(phaseIndex);
    return it != notepadItems.end() ? it->second : std::string();
}

std::string NotepadText::GetRichString(std::string_view header, std::string_view content) {
    return "<color=#851600>" + std::string(header) + "</color>\n\n" + std::string(content);
}

void NotepadText::FillNotepad() {
    dv::Log::Warning("[NotepadText] the notepad table is not loaded: its loader is not built yet");
    EventChangedLanguage.Invoke();
}

void NotepadText::Awake() {
    FillNotepad();
    instance = this;
}

DV_REGISTER_COMPONENT(NotepadText)

} // namespace Duskvane
