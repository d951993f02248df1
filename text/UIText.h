// The interface text table of the current language ("Localization/UI" + alias), with the language
// aliases. Missing keys read "MISSING_UI_TEXT"; keys match exactly. The table's loader comes with the
// localization tables; until then FillDictionary loads nothing, but still tells listeners to refresh.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/core/Event.h"

#include <map>
#include <string>
#include <string_view>

namespace Duskvane {

class UIText : public MyBehaviour {
public:
    static constexpr const char* languagePrefix = "language";
    static constexpr const char* missingText = "MISSING_UI_TEXT";

    static UIText* Instance() { return instance.Get(); }

    /// "En", "De", "Ru", "Ua" for the system-language numbers 10, 15, 30, 38; throws
    /// std::invalid_argument for any other language.
    static std::string GetLanguageAlias(int language);

    std::string GetTextFromDict(std::string_view key) const;
    /// The language's own name as this table spells it: the text of "language" + alias.
    std::string GetLanguageName(int language) const;
    /// Loads the table for the current language; with `refresh`, raises EventUpdateByNewLanguage after.
    void FillDictionary(bool refresh);

    void Awake() override;

    dv::Event<> EventUpdateByNewLanguage;
    std::map<std::string, std::string, std::less<>> textForCurrentLanguage;

private:
    static inline dv::Handle<UIText> instance;
};

} // namespace Duskvane
