// The help messages of the current language ("Localization/Help" + alias), shown by the story and the
// location boundaries; keys ignore letter case and missing ones read as the empty text.
#pragma once

#include "engine/scene/Managers.h"
#include "text/TextTable.h"

#include <string>
#include <string_view>

namespace Duskvane {

class HelpText : public TextTable {
public:
    static HelpText* Instance() { return dv::Managers::Get<HelpText>(); }

    std::string GetTextFromDict(std::string_view key) const { return Lookup(key, {}); }
    void FillDictionary() { LoadCurrentLanguage(); }

    std::string_view BasePath() const override { return "Localization/Help"; }
    bool FoldsKeys() const override { return true; }
    void Awake() override;
};

} // namespace Duskvane
