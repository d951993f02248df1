/*
 * Loads save slot names and builds numbered quick-save names from a single entry.
 */
#include "text/LocalizationSavesNames.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

std::string LocalizationSavesNames::GetTextFromDict(std::string_view key) const {
    if (!key.starts_with(quicksave)) return Lookup(key, {});
    std::string text = Lookup(quicksave, {});
    // "quicksave3" gives the quick-save text, a blank and "3"; plain "quicksave" gets no suffix.
    if (key.size() > quicksave.size()) text += " " + std::string(key.substr(quicksave.size()));
    return text;
}

void LocalizationSavesNames::Awake() {
    FillDictionary();
}

} // namespace Duskvane
