// A character the player can talk to. Implemented by scene components (people and peaceful
// characters), so the dialog screen can tell when the one it talks to is gone.
#pragma once

#include "text/DialogTypes.h"

#include <string>
#include <string_view>

namespace Duskvane {

class IDialog {
public:
    virtual ~IDialog() = default;

    /// Reads the character's dialog file in the current language.
    virtual void LoadDialogPhrases() = 0;
    /// The phrase `phraseLink` of the current phase; the empty phrase when there is none.
    virtual DialogTypes::DialogPhrase GetDialogPhrase(std::string_view phraseLink) const = 0;
    /// Whether the character will talk now.
    virtual bool CapableDialog() const = 0;
    /// The display name from the names table.
    virtual std::string CharacterName() const = 0;
    /// The trader stock file's name.
    virtual std::string TradingSchemaName() const = 0;
};

} // namespace Duskvane
