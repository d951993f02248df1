// The hunger offer: its price, the video button only while an advertisement is ready, and the
// satiety filled only by a watched one.
#include "tests/ui/HudTestScene.h"

#include "player/PlayerStats.h"
#include "tests/core/FakeRewardedAd.h"
#include "ui/PopupRetentionHunger.h"

namespace {

using Duskvane::UI::PopupRetentionHunger;
using DuskvaneTest::FakeRewardedAd;
using DuskvaneTest::HudScene;

// Wires the hunger offer into the display's scene with the player's stats, which hold satiety as
// Agility. Tests open it through the display, press its buttons by invoking their click events,
// and can install a fake advertisement whose end they trigger by hand.
class HungerOffer : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        texts->textForCurrentLanguage.insert({"inventoryCost", "Price: {0}"});
        stats =
            engine.ActiveScene().CreateGameObject("PlayerManagers")->AddComponent<Duskvane::PlayerStats>();
        dv::GameObject* root = Hidden(Widget("HungerPopup"));
        ui->screenRetentionHunger = root;
        popup = root->AddComponent<PopupRetentionHunger>();
        popup->textTimer = Widget("Timer", root)->AddComponent<dv::Text>();
        popup->textCost = Widget("Cost", root)->AddComponent<dv::Text>();
        popup->buttonWatchAds = Widget("Watch", root)->AddComponent<dv::Button>();
        popup->captionNoInternet = Widget("NoInternet", root);
        popup->buttonClose = Widget("Close", root)->AddComponent<dv::Button>();
        Open();
        // Set after Open so that satiety is surely empty when a test begins, and a later 100 can
        // come only from the reward.
        stats->SetAgility(0);
    }
    // The advertisement is held statically and would otherwise reach the next test, where the
    // offer without one expects none to be ready.
    void TearDown() override { Duskvane::AdsManager::SetRewardedAd(nullptr); }

    void ShowOffer() {
        ui->ShowRetentionHungerPopup();
        Frame();
    }

    Duskvane::PlayerStats* stats = nullptr;
    PopupRetentionHunger* popup = nullptr;
};

TEST_F(HungerOffer, WithoutAnAdvertisementItShowsThePriceAndNoConnectionAndGivesNothing) {
    ShowOffer();
    EXPECT_TRUE(Shown(ui->screenRetentionHunger));
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame());
    EXPECT_EQ(popup->textCost.Get()->text, "Price: 8");
    EXPECT_EQ(popup->textTimer.Get()->text, "") << "its countdown starts at 0 and is over at once";
    EXPECT_FALSE(Shown(popup->buttonWatchAds));
    EXPECT_TRUE(Shown(popup->captionNoInternet));

    // Closing by the button lifts the freeze but leaves satiety at 0, so refusing the offer costs
    // and gives nothing.
    popup->buttonClose.Get()->onClick.Invoke();
    EXPECT_FALSE(Shown(ui->screenRetentionHunger));
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
    EXPECT_EQ(stats->Agility(), 0);
}

TEST_F(HungerOffer, OnlyAWatchedAdvertisementFillsTheSatietyAndClosesTheOffer) {
    ShowOffer();
    // The advertisement appears after the offer is on screen, so the popup must ask again each
    // frame; one frame is enough to swap the caption for the button.
    auto ad = FakeRewardedAd::Install(); // loaded while the offer is up
    Frame();
    EXPECT_TRUE(Shown(popup->buttonWatchAds));
    EXPECT_FALSE(Shown(popup->captionNoInternet));

    popup->buttonWatchAds.Get()->onClick.Invoke();
    EXPECT_EQ(ad->shown, 1);
    EXPECT_EQ(stats->Agility(), 0) << "no reward before the end of the video";
    EXPECT_TRUE(Shown(ui->screenRetentionHunger));

    // Simulates the end of the video. The reward, the hiding and the unfreezing all follow from
    // this one callback, with no frame in between.
    ad->Watched();
    EXPECT_EQ(stats->Agility(), 100);
    EXPECT_FALSE(Shown(ui->screenRetentionHunger));
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
}

} // namespace
