#include "ui/UiTexts.h"

#include "engine/core/Log.h"
#include "text/UIText.h"

namespace Duskvane::UiTexts {

std::string Get(std::string_view key) {
    if (const UIText* table = UIText::Instance()) return table->GetTextFromDict(key);
    dv::Log::Error("The scene has no UIText to give the text '", key, "'");
    return UIText::missingText;
}

} // namespace Duskvane::UiTexts
