// The dialog side every talking character shares: its dialog file read in the current language,
// and the phrase lookup in one of its phases. Characters read it when first enabled and again when
// the interface table announces a new language.
#pragma once

#include "text/DialogFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace Duskvane {

class DialogSchema {
public:
    /// Reads "Dialogs" + current alias + "/" + `fileName`; no file leaves no phases, faults are logged.
    void Load(std::string_view fileName);

    bool HasFile() const { return phases.has_value(); }
    int PhaseCount() const { return phases ? int(phases->size()) : 0; }
    DialogTypes::DialogPhrase GetDialogPhrase(int phaseIndex, std::string_view phraseLink) const;

    std::optional<DialogPhases> phases; ///< empty when the character has no file in this language
};

} // namespace Duskvane
