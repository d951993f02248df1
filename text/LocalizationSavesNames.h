// Display names of save slots in the current language ("Localization/Saves" + alias) for the load
// lists; keys ignore letter case, "quicksave" + number reads the quick-save text, a blank and the
// number, and any other missing key reads as the empty text.
#pragma once

#include "engine/scene/Managers.h"
#include "text/TextTable.h"

#include <string>
#include <string_view>

namespace Duskvane {

class LocalizationSavesNames : public TextTable {
public:
    static constexpr std::string_view quicksave = "quicksave";

    static LocalizationSavesNames* Instance() { return dv::Managers::Get<LocalizationSavesNames>(); }

    /// The slot's display name, or the empty text.
    std::string GetTextFromDict(std::string_view key) const;
    void FillDictionary() { LoadCurrentLanguage(); }

    std::string_view BasePath() const override { return "Localization/Saves"; }
    bool FoldsKeys() const override { return true; }
    void Awake() override;
};

} // namespace Duskvane
