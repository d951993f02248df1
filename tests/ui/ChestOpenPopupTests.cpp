// The chest popup built in code over the containers' test scene with a game clock: what it says of
// the chest, a tap that opens it, and the three-second hold that a due refill asks for.
#include "core/DateTime.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "items/ChestModel.h"
#include "tests/items/ItemsTestScene.h"
#include "text/UIText.h"
#include "ui/ChestOpenPopup.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

namespace {

using Duskvane::ChestModel;
using Duskvane::UI::ChestOpenPopup;

// Sets up a chest that refills every 24 game hours, a popup with its three texts and a clock at
// 8:00 on day 1. The popup reads its captions from the interface texts and asks for the chest to
// be opened through a static event, which the fixture answers and counts. The tests drive it with
// Press, Release and steps of time.
class ChestButton : public DuskvaneTest::ItemsScene {
protected:
    void SetUp() override {
        ItemsScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        auto* texts = scene.CreateGameObject("Texts")->AddComponent<Duskvane::UIText>();
        // Filled by hand, so the expected strings do not depend on any table file.
        texts->textForCurrentLanguage = {{"chestOpen", "Open"},
                                         {"chestRefill", "Check again"},
                                         {"chestRefillTimeTo", "Refills in"},
                                         {"reducedHours", "h"}};
        clock = AddClock(1, 8);
        chest = scene.CreateGameObject("Chest")->AddComponent<ChestModel>();
        chest->UniqueId = "TestChest";
        chest->needToSave = false;
        chest->IsFilledByRandom = true;
        chest->HoursToRefill = 24;
        // A single choice of content, so a refill at random still has a known result, "bangage:1".
        chest->refillSettings = {{0.0f, {{"bangage", 1}}}};
        dv::GameObject* object = scene.CreateGameObject("ChestOpenPopup");
        popup = object->AddComponent<ChestOpenPopup>();
        auto text = [&](const char* name) {
            return scene.CreateGameObject(name, &object->GetTransform())->AddComponent<dv::Text>();
        };
        popup->buttonCaption = text("Caption");
        popup->textTimer = text("Timer");
        popup->remainsToRefill = text("Remains");
        // Takes the place of the window that would show the chest: it counts the request and
        // reports it as shown.
        openToken = ChestModel::OnOpenRequested().Add([this](ChestModel&, bool& shown) {
            ++opened;
            shown = true;
        });
        NextFrame();
    }
    // The event is static and the handler holds a pointer to this fixture, so it must be removed
    // before the fixture is gone.
    void TearDown() override { ChestModel::OnOpenRequested().Remove(openToken); }
    /// Real seconds in steps of 0.1.
    void Hold(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest whole step, so 3.2 seconds are 32 steps.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i)
            engine.Step(0.1);
    }
    std::string Text(const dv::Handle<dv::Text>& t) const { return t.Get()->text; }

    Duskvane::GameTimeManager* clock = nullptr;
    ChestModel* chest = nullptr;
    ChestOpenPopup* popup = nullptr;
    dv::EventToken openToken;
    int opened = 0;
};

TEST_F(ChestButton, AChestNotDueOpensOnATapAndTellsTheHoursToItsRefill) {
    chest->Refill(0.5f);
    // From 8:00 to 22:30 is 14.5 hours, which leaves 9.5 of the 24; the popup shows them as 10.
    // The time is set before Initialize, which writes the texts.
    clock->SetGameTimeWithoutNotify(At(1, 22, 30));
    popup->Initialize(*chest);
    EXPECT_EQ(Text(popup->buttonCaption), "Open");
    EXPECT_EQ(Text(popup->remainsToRefill), "Refills in 10 h");
    popup->Press();
    EXPECT_EQ(opened, 0) << "a chest opens on the release";
    popup->Release();
    EXPECT_EQ(opened, 1);
}

TEST_F(ChestButton, ADueRefillNeedsTheButtonHeldForThreeSecondsOfRealTime) {
    popup->Initialize(*chest); // never refilled: due
    EXPECT_EQ(Text(popup->buttonCaption), "Check again");
    EXPECT_EQ(Text(popup->remainsToRefill), "");
    popup->Press();
    // Two of the three seconds are used up, so the timer shows 1.
    Hold(2);
    EXPECT_EQ(Text(popup->textTimer), "1 s");
    // Letting go early cancels the hold: the timer stops, its text is cleared and the refill date
    // stays empty.
    popup->Release();
    EXPECT_FALSE(popup->TimerRuns());
    EXPECT_EQ(Text(popup->textTimer), "");
    EXPECT_EQ(opened, 0) << "held too short: neither refilled nor opened";
    EXPECT_FALSE(chest->LastRefillDate.has_value());

    // A new press begins again at the full three seconds, not at the one that was left.
    popup->Press();
    EXPECT_EQ(Text(popup->textTimer), "3 s");
    // A little over three seconds, so small errors in summing 0.1 cannot leave the timer just
    // short. The chest is refilled and opened while the button is still down.
    Hold(3.2);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(chest->LastRefillDate.has_value());
    EXPECT_EQ(Duskvane::SerializedItem::ToStringCollection(chest->CurrentContent), "bangage:1");
    EXPECT_EQ(Text(popup->buttonCaption), "Open") << "the texts follow the refill";
    popup->Release();
    EXPECT_EQ(opened, 2) << "the chest is no longer due, so releasing opens it";
}

} // namespace
