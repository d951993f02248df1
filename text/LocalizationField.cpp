/*
 * Fills a label from the interface table and refills it whenever the table announces a new
 * language. OnEnable and Start both try to subscribe, and the stored token keeps that to one
 * subscription.
 */
#include "text/LocalizationField.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "text/UIText.h"

namespace Duskvane {

void LocalizationField::FillByKey() {
    if (key.empty()) return;
    dv::Text* label = cacheUIText();
    if (!label) {
        dv::Log::Error("[LocalizationField] '", key, "' has no label to fill");
        return;
    }
    const UIText* texts = UIText::Instance();
    label->text = texts ? texts->GetTextFromDict(key) : UIText::missingText;
}

void LocalizationField::SetCustomKey(std::string_view newKey) {
    // An empty key makes the fill below do nothing, so the label keeps its previous text.
    key = newKey;
    FillByKey();
}

bool LocalizationField::Subscribe() {
    // Enabling again finds the token set and skips adding a second handler, yet the caller still
    // refills the label.
    if (!languageToken)
        if (UIText* texts = UIText::Instance())
            languageToken = texts->EventUpdateByNewLanguage.Add(this, &LocalizationField::FillByKey);
    return bool(languageToken);
}

void LocalizationField::OnEnable() {
    // A label woken before the scene's interface table tries again in Start, when every object is awake.
    if (Subscribe()) FillByKey();
}

void LocalizationField::Start() {
    if (Subscribe())
        FillByKey();
    else
        dv::Log::Error("[LocalizationField] '", key, "': the scene has no UIText");
}

void LocalizationField::OnDestroy() {
    // The table may already be gone at this point, and then there is nothing to unsubscribe from.
    if (UIText* texts = dv::Managers::Find<UIText>(); texts && languageToken)
        texts->EventUpdateByNewLanguage.Remove(languageToken);
}

} // namespace Duskvane
