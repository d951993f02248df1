/*
 * Fetches interface texts by key from the scene's UIText and fills their placeholders for the
 * current language.
 */
#include "ui/UiTexts.h"

#include "core/GameSettings.h"
#include "engine/core/Log.h"
#include "text/TextFormat.h"
#include "text/UIText.h"

namespace Duskvane::UiTexts {

std::string Get(std::string_view key) {
    if (const UIText* table = UIText::Instance()) return table->GetTextFromDict(key);
    // Logged on each call, so a text refreshed every frame repeats it.
    dv::Log::Error("The scene has no UIText to give the text '", key, "'");
    return UIText::missingText;
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return FormatText(pattern, args, GameSettings::LanguageAlias());
}

} // namespace Duskvane::UiTexts
