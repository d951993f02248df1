/*
 * Runs the hunger offer from showing to reward. OnShow fills in the cost and starts the countdown,
 * Update keeps the button, caption and timer current, and a click gives AdsManager a callback that
 * restores the meter and closes the popup. The countdown drives only the label: reaching zero does
 * not close the offer.
 */
#include "ui/PopupRetentionHunger.h"

#include "core/AdsManager.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "player/PlayerStats.h"
#include "ui/GameUIManager.h"
#include "ui/UiTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Duskvane::UI {

void PopupRetentionHunger::Reflect(dv::TypeBuilder<PopupRetentionHunger>& b) {
    b.Inherit<ScreenPopup>()
        .Field("textTimer", &PopupRetentionHunger::textTimer)
        .Field("textCost", &PopupRetentionHunger::textCost)
        .Field("buttonWatchAds", &PopupRetentionHunger::buttonWatchAds)
        .Field("captionNoInternet", &PopupRetentionHunger::captionNoInternet);
}

void PopupRetentionHunger::Start() {
    ScreenPopup::Start();
    BindButton(buttonWatchAds.Get(), &PopupRetentionHunger::OnWatchAdsClick);
}

void PopupRetentionHunger::OnShow() {
    if (dv::Text* cost = textCost.Get())
        cost->text = UiTexts::Format(UiTexts::Get("inventoryCost"),
                                     {std::to_string(GameManager::RetentionHungerRestoreCost)});
    RefreshAdsOffer();
    timeLeft = timerStartSeconds;
    ShowTimer();
}

void PopupRetentionHunger::Update() {
    // An advertisement may finish loading while the offer is up.
    RefreshAdsOffer();
    // Unscaled time keeps counting while the game is frozen, and the clamp stops the value at
    // exactly 0.
    if (timeLeft > 0) timeLeft = std::max(0.0f, timeLeft - float(dv::Time::UnscaledDeltaTime()));
    ShowTimer();
}

void PopupRetentionHunger::OnApplicationPause(bool paused) {
    if (!paused) timeLeft = timerStartSeconds;
}

void PopupRetentionHunger::RefreshAdsOffer() {
    const bool ready = AdsManager::IsRewardedAvailable();
    // SetActive is called only when the state differs, which matters because this runs every
    // frame.
    if (dv::Button* button = buttonWatchAds.Get(); button && button->GetGameObject().ActiveSelf() != ready)
        button->GetGameObject().SetActive(ready);
    if (dv::GameObject* caption = captionNoInternet.Get(); caption && caption->ActiveSelf() == ready)
        caption->SetActive(!ready);
}

void PopupRetentionHunger::ShowTimer() {
    dv::Text* label = textTimer.Get();
    if (!label) return;
    if (timeLeft <= 0) {
        label->text.clear();
        return;
    }
    // Rounding up shows 65.4 seconds as 01:06 and 0.3 as 00:01, so the label goes from 00:01
    // straight to empty.
    const int seconds = int(std::ceil(timeLeft));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    label->text = text;
}

void PopupRetentionHunger::OnWatchAdsClick() {
    // The reward may arrive after the popup is gone. The meter is therefore restored first,
    // without needing the popup, and only the closing depends on the handle.
    AdsManager::ShowRewarded([self = dv::Handle<PopupRetentionHunger>(this)] {
        RestoreSatiety();
        if (PopupRetentionHunger* popup = self.Get()) popup->Close();
    });
}

void PopupRetentionHunger::RestoreSatiety() {
    // The meter this offer fills is the one PlayerStats sets through SetAgility.
    if (PlayerStats* stats = PlayerStats::Instance()) stats->SetAgility(100);
}

} // namespace Duskvane::UI
