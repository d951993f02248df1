/*
 * Stores one formatted text per story phase, parsed from element names and attributes, and tells
 * listeners once a load is over.
 */
#include "text/NotepadText.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataNode.h"

#include <charconv>

namespace Duskvane {

std::string NotepadText::GetTextForPhase(int phaseIndex) const {
    auto it = notepadItems.find(phaseIndex);
    return it != notepadItems.end() ? it->second : std::string();
}

std::string NotepadText::GetRichString(std::string_view header, std::string_view content) {
    return "<color=#851600>" + std::string(header) + "</color>\n\n" + std::string(content);
}

std::string NotepadText::AddEntry(const dv::DataNode& node) {
    const std::string_view name = node.Name();
    int phase = -1;
    const char* end = name.data() + name.size();
    // "phase12" yields 12. The length test comes first so that digits exist past the fifth
    // character; "phase1x" fails the end check, and an overflowing number leaves -1, which is
    // refused too.
    if (name.size() <= 5 || std::from_chars(name.data() + 5, end, phase).ptr != end || phase < 0)
        return "the name must be five characters and a phase number";
    const auto head = node.Attribute("head");
    const auto content = node.Attribute("content");
    if (!head || !content) return "an entry needs \"head\" and \"content\"";
    // A repeated phase keeps its first entry and reports the later one.
    if (!notepadItems.try_emplace(phase, GetRichString(*head, *content)).second)
        return "phase " + std::to_string(phase) + " is repeated";
    return {};
}

void NotepadText::FillNotepad() {
    LoadCurrentLanguage();
    // Raised after loading so that listeners read the new entries.
    EventChangedLanguage.Invoke();
}

void NotepadText::Awake() {
    FillNotepad();
}

} // namespace Duskvane
