// Display names of save slots in the current language ("Localization/Saves" + alias) for the load
// lists; "quicksave" + number reads the quick-save text, a blank and the number. The table's loader
// comes with the localization tables; until then FillDictionary loads nothing.
#pragma once

#include "core/MyBehaviour.h"

#include <map>
#include <string>
#include <string_view>

namespace Duskvane {

class LocalizationSavesNames : public MyBehaviour {
public:
    static LocalizationSavesNames* Instance() { return instance.Get(); }

    /// The slot's display name, or the empty text.
    std::string GetTextFromDict(std::string_view key) const;
    void FillDictionary();

    void Awake() override;

    std::map<std::string, std::string> textForCurrentLanguage; ///< keys folded to lower case

private:
    static inline dv::Handle<LocalizationSavesNames> instance;
};

} // namespace Duskvane
