// The interface texts of the current language ("Localization/UI" + alias), with the language
// aliases. Keys match exactly; missing ones read "MISSING_UI_TEXT". Texts may be format strings
// (see TextFormat.h) and may carry the display's rich-text tags.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Managers.h"
#include "text/TextTable.h"

#include <string>
#include <string_view>

namespace Duskvane {

class UIText : public TextTable {
public:
    static constexpr const char* languagePrefix = "language";
    static constexpr const char* missingText = "MISSING_UI_TEXT";

    static UIText* Instance() { return dv::Managers::Get<UIText>(); }

    /// "En", "De", "Ru", "Ua" for the system-language numbers 10, 15, 30, 38; throws
    /// std::invalid_argument for any other language.
    static std::string GetLanguageAlias(int language);

    std::string GetTextFromDict(std::string_view key) const { return Lookup(key, missingText); }
    /// The language's own name as this table spells it: the text of "language" + alias.
    std::string GetLanguageName(int language) const;
    /// Loads the table for the current language; with `refresh`, raises EventUpdateByNewLanguage after.
    void FillDictionary(bool refresh);

    std::string_view BasePath() const override { return "Localization/UI"; }
    void Awake() override;

    dv::Event<> EventUpdateByNewLanguage;
};

} // namespace Duskvane
