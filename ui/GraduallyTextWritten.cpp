/*
 * Shows one help message at a time in a panel whose opacity is driven through a CanvasGroup.
 * Requests arrive through the LocationRequests events subscribed on waking: one sets the text,
 * resizes the panel and starts the fade routine, the other clears everything. Both stop the
 * running fade first, because two routines writing the same alpha would fight each other.
 */
#include "ui/GraduallyTextWritten.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "world/LocationRequests.h"

namespace Duskvane {

void GraduallyTextWritten::Awake() {
    SetAlpha(0);
    if (dv::Text* label = textField.Get()) label->text.clear();
    LocationRequests::OnHelpTextRequested().Add(this, &GraduallyTextWritten::ShowText);
    LocationRequests::OnHideHelpTextRequested().Add(this, &GraduallyTextWritten::HideAllText);
}

// The group is added on first use, so the scene object need not carry one.
void GraduallyTextWritten::SetAlpha(float alpha) {
    dv::CanvasGroup* group = GetComponent<dv::CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<dv::CanvasGroup>();
    group->alpha = alpha;
}

void GraduallyTextWritten::ShowText(const std::string& text) {
    StopRoutine(fade);
    dv::Text* label = textField.Get();
    if (!label) return;
    label->text = text;
    dv::RectTransform* panel = cacheRectTransform();
    const dv::RectTransform* labelRect = dv::RectTransform::Of(label->GetGameObject());
    if (panel && labelRect) {
        // The label may sit inset in the panel; the inset stays, so the label itself gets the
        // height its wrapped lines need.
        const float inset = panel->GetRect().height - labelRect->GetRect().height;
        // For example, a panel of 60 around a label of 40 has an inset of 20; text that needs 80
        // makes the panel 80 + 20 + 5 = 105 high.
        panel->SetSizeWithCurrentAnchors(dv::RectTransform::Axis::Vertical,
                                         label->PreferredHeight() + inset + heightPadding);
    }
    SetAlpha(0);
    fade = StartRoutine(FadeIn());
}

void GraduallyTextWritten::HideAllText() {
    if (dv::Text* label = textField.Get()) label->text.clear();
    StopRoutine(fade);
    SetAlpha(0);
}

// Alpha is local, so each start begins from zero. It grows by the frame's seconds: frames of 0.3 s
// give 0.3, 0.6, 0.9 and then 1.2, which is written as 1 and ends the loop.
dv::Routine GraduallyTextWritten::FadeIn() {
    float alpha = 0;
    while (alpha < 1) {
        co_await dv::WaitNextFrame();
        alpha += dv::Time::DeltaTime();
        SetAlpha(alpha < 1 ? alpha : 1);
    }
}

} // namespace Duskvane
