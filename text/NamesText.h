// The character names of the current language ("Localization/Names" + alias), by the name keys of
// the characters' templates; keys ignore letter case and missing ones read "MISSING_CHARACTER_NAME".
#pragma once

#include "text/TextTable.h"

#include <string>
#include <string_view>

namespace Duskvane {

class NamesText : public TextTable {
public:
    static constexpr const char* missingText = "MISSING_CHARACTER_NAME";

    static NamesText* Instance() { return instance.Get(); }

    std::string GetTextFromDict(std::string_view key) const { return Lookup(key, missingText); }
    /// Loads the table for the current language (named so by the settings' reload order).
    void FillNotepad() { LoadCurrentLanguage(); }

    std::string_view BasePath() const override { return "Localization/Names"; }
    bool FoldsKeys() const override { return true; }
    void Awake() override;

private:
    static inline dv::Handle<NamesText> instance;
};

} // namespace Duskvane
