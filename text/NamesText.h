// The character names of the current language ("Localization/Names" + alias), by the name keys of
// the characters' templates; keys ignore letter case and missing ones read "MISSING_CHARACTER_NAME".
#pragma once

#include "engine/scene/Managers.h"
#include "text/TextTable.h"

#include <string>
#include <string_view>

namespace Duskvane {

class NamesText : public TextTable {
public:
    static constexpr const char* missingText = "MISSING_CHARACTER_NAME";

    static NamesText* Instance() { return dv::Managers::Get<NamesText>(); }

    std::string GetTextFromDict(std::string_view key) const { return Lookup(key, missingText); }
    /// Loads the table for the current language (named so by the settings' reload order).
    void FillNotepad() { LoadCurrentLanguage(); }

    std::string_view BasePath() const override { return "Localization/Names"; }
    bool FoldsKeys() const override { return true; }
    void Awake() override;
};

} // namespace Duskvane
