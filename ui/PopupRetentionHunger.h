// The hunger offer, opened when the player's satiety runs out: a rewarded advertisement stills the
// hunger. Its watch button shows only while an advertisement is ready (the no-internet caption
// otherwise); only the reward the advertisement gives fills the satiety. The game stands still
// while it is up.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "ui/ScreenPopup.h"

namespace dv {
class GameObject;
class Text;
} // namespace dv

namespace Duskvane::UI {

class PopupRetentionHunger : public dv::ComponentT<PopupRetentionHunger, ScreenPopup> {
public:
    /// Seconds the offer's countdown starts from (on showing and on coming back from the
    /// background); from 0 it ends at once and the timer label stays empty.
    static constexpr float timerStartSeconds = 0;

    /// Shows the advertisement; its reward fills the satiety and closes the popup.
    void OnWatchAdsClick();
    /// The watch button or the no-internet caption, by whether an advertisement is ready.
    void RefreshAdsOffer();
    /// The satiety the reward gives back: the whole meter.
    static void RestoreSatiety();

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    static void Reflect(dv::TypeBuilder<PopupRetentionHunger>& b);

    // Scene data.
    dv::Handle<dv::Text> textTimer;
    dv::Handle<dv::Text> textCost;
    dv::Handle<dv::Button> buttonWatchAds;
    dv::Handle<dv::GameObject> captionNoInternet;

protected:
    void OnShow() override;

private:
    void ShowTimer();

    float timeLeft = 0; ///< real seconds of the countdown
};

} // namespace Duskvane::UI
