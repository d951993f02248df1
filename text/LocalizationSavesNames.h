// Display names of save slots in the current language ("Localization/Saves" + alias) for the load
// lists; "quicksave" + number reads the quick-save text, a blank and the number. The table's loader
// comes with the localization tables; until then FillDictionary loads nothing.
#pragma once

#include "engine/core/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace Duskvane {

// Derives from dv::Component until the game's MyBehaviour base exists.
class LocalizationSavesNames : public dv::ComponentT<LocalizationSavesNames> {
public:
    static LocalizationSavesNames* Instance() { return instance.Get(); }

    /// The slot's display name, or the empty text.
    std::string GetTextFromDict(std::string_view key) const;
    void FillDictionary();

    void Awake() override;
    const char* TypeName() const override { return "LocalizationSavesNames"; }

    std::map<std::string, std::string> textForCurrentLanguage; ///< keys folded to lower case

private:
    static inline dv::Handle<LocalizationSavesNames> instance;
};

} // namespace Duskvane
