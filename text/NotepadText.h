// The notepad table of the current language ("Localization/Notepad" + alias): one entry per story
// phase that has one. The table's loader comes with the localization tables; until then FillNotepad
// loads nothing, but raises EventChangedLanguage as a load does.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/core/Event.h"

#include <map>
#include <string>
#include <string_view>

namespace Duskvane {

class NotepadText : public MyBehaviour {
public:
    static NotepadText* Instance() { return instance.Get(); }

    /// The phase's entry, or the empty text.
    std::string GetTextForPhase(int phaseIndex) const;
    /// The title coloured and set off from the body, as entries are stored.
    static std::string GetRichString(std::string_view header, std::string_view content);
    /// Loads the table for the current language, then always raises EventChangedLanguage.
    void FillNotepad();

    void Awake() override;

    dv::Event<> EventChangedLanguage;
    std::map<int, std::string> notepadItems;

private:
    static inline dv::Handle<NotepadText> instance;
};

} // namespace Duskvane
