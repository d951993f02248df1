// The notepad entries of the current language ("Localization/Notepad" + alias): one per story phase
// that has one, its title coloured and set off from its body. An element's name is five characters
// and the phase index ("phase12"); its attributes "head" and "content" are the title and the body.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Managers.h"
#include "text/TextTable.h"

#include <map>
#include <string>
#include <string_view>

namespace Duskvane {

class NotepadText : public TextTable {
public:
    static NotepadText* Instance() { return dv::Managers::Get<NotepadText>(); }

    /// The phase's entry, or the empty text.
    std::string GetTextForPhase(int phaseIndex) const;
    /// The title coloured and set off from the body, as entries are stored.
    static std::string GetRichString(std::string_view header, std::string_view content);
    /// Loads the table for the current language, then always raises EventChangedLanguage.
    void FillNotepad();

    std::string_view BasePath() const override { return "Localization/Notepad"; }
    void Awake() override;

    dv::Event<> EventChangedLanguage;
    std::map<int, std::string> notepadItems;

protected:
    void ClearEntries() override { notepadItems = {}; }
    std::string AddEntry(const dv::DataNode& node) override;
};

} // namespace Duskvane
