// The display's small widgets: the run meter, the first-aid button, the hunger icon and when the
// hunger offer opens.
#include "tests/ui/HudTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "items/ItemsManager.h"
#include "player/PlayerStats.h"
#include "player/StaminaParameter.h"
#include "story/StoryManager.h"
#include "ui/StatusWidgets.h"

namespace {

using DuskvaneTest::HudScene;
using namespace Duskvane::UI;

// Puts the run meter, the first-aid button and the hunger watch on one display and feeds them
// through the player's real managers. Tests change stamina, satiety, items or the story phase,
// then let the widgets react through an event, a frame or a timed refresh. The widgets read
// references filled in by SetUp, so these are assigned before the scene is opened. The hunger
// offer also remembers earlier states, which makes the order of its steps part of the test.
class Widgets : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        dv::GameObject* managers = engine.ActiveScene().CreateGameObject("PlayerManagers");
        stamina = managers->AddComponent<Duskvane::Player::StaminaParameter>();
        stats = managers->AddComponent<Duskvane::PlayerStats>();
        stats->staminaParameter = stamina;
        items = managers->AddComponent<Duskvane::ItemsManager>();
        story = managers->AddComponent<Duskvane::StoryManager>();
        // Both hunger objects start hidden, so when a test sees one shown, something during the
        // test has shown it.
        ui->hungerIcon = Hidden(Widget("HungerIcon"));
        ui->screenRetentionHunger = Hidden(Widget("HungerOffer"));

        bar = hud->AddComponent<RunningDurationLeftProgressBar>();
        dv::GameObject* meter = Widget("RunMeter");
        bar->group = meter->AddComponent<dv::CanvasGroup>();
        bar->line = Widget("Fill", meter)->AddComponent<dv::Image>();

        aid = hud->AddComponent<FirstAidButton>();
        aid->medicineItem = "ProvisionMedkit"; // heals 50
        // Phase 3 is the one the first-aid test later enters to see the button refused.
        aid->excludePhases = {3};
        dv::GameObject* button = Hidden(Widget("FirstAid"));
        aid->buttonObject = button;
        aid->button = button->AddComponent<dv::Button>();
        hud->AddComponent<HungerWatch>();
        Open();
    }

    // Dereferences the lookup unchecked, so a test first asserts that the template exists.
    const Duskvane::Behaviour::Inventory::Types::Item& Medkit() const {
        return *Duskvane::ItemsManager::FindItemTemplate("ProvisionMedkit");
    }

    Duskvane::Player::StaminaParameter* stamina = nullptr;
    Duskvane::PlayerStats* stats = nullptr;
    Duskvane::ItemsManager* items = nullptr;
    Duskvane::StoryManager* story = nullptr;
    RunningDurationLeftProgressBar* bar = nullptr;
    FirstAidButton* aid = nullptr;
};

struct MeterCase {
    float stamina, runLeft;
    bool shown;
    // Compared only when the meter is shown; in the hidden case the value has no effect.
    float fill;
};

// GoogleTest finds this function by the argument's type and uses it to describe a failing case in
// words instead of raw bytes.
void PrintTo(const MeterCase& c, std::ostream* os) {
    *os << "stamina " << c.stamina << ", run left " << c.runLeft;
}

class RunMeter : public Widgets, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(RunMeter, ShowsTheShareOfAFullRunLeftAndHidesWhenFull) {
    const MeterCase& c = GetParam();
    // Both values are set silently and announced once, so the bar never computes from a new
    // stamina and an old duration.
    stamina->SetStaminaWithoutNotify(c.stamina);
    stamina->SetRunDurationLeftWithoutNotify(c.runLeft);
    stamina->OnRunDurationChanged.Invoke();
    EXPECT_EQ(bar->group.Get()->alpha, c.shown ? 1.0f : 0.0f);
    if (c.shown) {
        EXPECT_NEAR(bar->line.Get()->FillAmount(), c.fill, 1e-4f);
    }
}

// A full run lasts 8 + 12 x stamina seconds, with stamina held between 0 and 1. The shown fills
// are therefore 7/14, 10/20, 4/8 and 0/8. An empty meter stays visible, because only a full one
// hides.
INSTANTIATE_TEST_SUITE_P(Meters, RunMeter,
                         ::testing::Values(MeterCase{0.5f, 14, false, 0}, // full: 8 + 12 x 0.5 seconds
                                           MeterCase{0.5f, 7, true, 0.5f},
                                           MeterCase{1.5f, 10, true, 0.5f}, // stamina above 1 counts as 1
                                           MeterCase{-0.2f, 4, true, 0.5f}, // below 0: eight seconds
                                           MeterCase{0, 0, true, 0}));

TEST_F(Widgets, FirstAidShowsOnlyForAMedkitInTheBagThatWouldHealItsWholeWorth) {
    ASSERT_NE(Duskvane::ItemsManager::FindItemTemplate("ProvisionMedkit"), nullptr);
    stats->SetHealth(10);
    ASSERT_TRUE(items->MoveToBelt(Medkit()));
    EXPECT_FALSE(aid->ShouldShow()) << "a medkit on the belt is not offered";
    ASSERT_TRUE(items->MoveToBag(Medkit()));
    EXPECT_TRUE(aid->ShouldShow());
    stats->SetHealth(60);
    EXPECT_FALSE(aid->ShouldShow()) << "60 + 50 would waste some of it";
    // The limit is inclusive: 50 + 50 reaches exactly 100 and wastes nothing.
    stats->SetHealth(50);
    EXPECT_TRUE(aid->ShouldShow());
    // Health and bag stay as they were when the button was allowed, so the phase alone must turn
    // the answer.
    story->SetCurrentPhase(Duskvane::StoryManager::StoryPhase(3));
    EXPECT_FALSE(aid->ShouldShow()) << "an excluded phase";
    story->SetCurrentPhase(Duskvane::StoryManager::StoryPhase(0));

    Run(1.1);
    EXPECT_TRUE(aid->buttonObject.Get()->ActiveSelf()) << "refreshed every second";
    aid->OnUseMedicine();
    EXPECT_EQ(stats->Health(), 100);
    EXPECT_EQ(items->IndexItemInBag("ProvisionMedkit"), -1);
    // Using the medkit hides the button at once, without waiting for the next refresh.
    EXPECT_FALSE(aid->buttonObject.Get()->ActiveSelf());
}

// The values sit on either side of the limit: 21 is not hungry yet, 20 is. Satiety is written
// through SetAgility.
TEST_F(Widgets, TheHungerIconFollowsTheSatiety) {
    stats->SetAgility(21);
    Frame();
    EXPECT_FALSE(Shown(ui->hungerIcon));
    stats->SetAgility(20);
    Frame();
    EXPECT_TRUE(Shown(ui->hungerIcon));
    stats->SetAgility(80);
    Frame();
    EXPECT_FALSE(Shown(ui->hungerIcon));
}

TEST_F(Widgets, TheHungerOfferOpensOnceWhenTheSatietyRunsOutAndAgainOnlyAfterAMeal) {
    struct Step {
        const char* what;
        float satiety;
        bool frozen, dead;
        bool offered;
    };
    // The rows build on each other and cannot be reordered. Running empty while frozen or dead
    // does not use up the offer; it opens once that state ends. After an offer, a bite to 10 does
    // not make a new one possible, but a meal to 60 does.
    const Step steps[] = {
        {"hungry, not empty yet", 5, false, false, false},
        {"empty behind another screen", 0, true, false, false},
        {"that screen closed", 0, false, false, true},
        {"still empty after the offer was closed", 0, false, false, false},
        {"a bite, still hungry", 10, false, false, false},
        {"empty again without a meal", 0, false, false, false},
        {"a meal", 60, false, false, false},
        {"empty while dead", 0, false, true, false},
        {"up again, still empty", 0, false, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        stats->SetAgility(step.satiety);
        stats->IsFailed = step.dead;
        // A time scale of zero stands for another screen holding the game.
        dv::Time::SetTimeScale(step.frozen ? 0.0f : 1.0f);
        Frame();
        EXPECT_EQ(Shown(ui->screenRetentionHunger), step.offered);
        // Closed after every step, so an offer seen in the next row must have been opened anew.
        ui->HideRetentionHungerPopup();
    }
}

} // namespace
