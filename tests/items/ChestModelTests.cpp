// A chest: when its refill is due by the game clock, which content a refill roll reaches (the
// player's luck raising the roll), and what opening it asks of the screens and the cache registry.
#include "core/DateTime.h"
#include "engine/math/Random.h"
#include "items/ChestModel.h"
#include "tests/items/ItemsTestScene.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Duskvane::ChestModel;
using Duskvane::DateTime;
using Duskvane::SerializedItem;

// Every test gets its own chest in the active scene, with the game clock at day 1, 08:00. The
// tokens hold the handlers a test adds, so that TearDown can take them off again.
class Chest : public DuskvaneTest::ItemsScene {
protected:
    void SetUp() override {
        ItemsScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        clock = AddClock(1, 8);
        chest = scene.CreateGameObject("Chest")->AddComponent<ChestModel>();
        chest->UniqueId = "TestChest";
        chest->IsFilledByRandom = true;
        chest->HoursToRefill = 24;
        // Authored out of order: the refill orders them by Chance.
        chest->refillSettings = {{0.5f, {{"bangage", 1}}},
                                 {0.0f, {{"ProvisionApple", 1}}},
                                 {0.9f, {{"MeleeKnife", 0.8f}}},
                                 {0.5f, {{"ProvisionBread", 1}}}};
    }
    // The three events are static and outlive the test, while the handlers capture its local
    // variables by reference. One left behind would write to dead variables as soon as a later
    // test opened a chest.
    void TearDown() override {
        ChestModel::OnOpenRequested().Remove(openToken);
        ChestModel::OnPickingPopupAsked().Remove(askToken);
        ChestModel::OnDiscovered().Remove(discoverToken);
    }
    std::string Content() const { return SerializedItem::ToStringCollection(chest->CurrentContent); }

    Duskvane::GameTimeManager* clock = nullptr;
    ChestModel* chest = nullptr;
    dv::EventToken openToken, askToken, discoverToken;
};

TEST_F(Chest, ARefillIsDueAfterItsHoursOfGameTimeAndTellsTheWholeHoursLeft) {
    EXPECT_TRUE(chest->NeedsToRefill()) << "never refilled";
    chest->Refill(0.1f);
    EXPECT_EQ(chest->LastRefillDate, At(1, 8));
    struct Case {
        DateTime now;
        bool due;
        int hoursLeft;
    };
    // The refill at day 1, 08:00 plus 24 hours falls due at day 2, 08:00. One minute before that
    // still counts as a whole hour left, the exact moment is already due, and days later the hours
    // stay at 0 instead of going negative.
    const Case cases[] = {
        {At(1, 8), false, 24},    {At(1, 22, 30), false, 10}, // 14.5 hours passed, 9.5 left, rounded up
        {At(2, 7, 59), false, 1}, {At(2, 8), true, 0},        {At(5, 0), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToString());
        clock->SetGameTimeWithoutNotify(c.now);
        EXPECT_EQ(chest->NeedsToRefill(), c.due);
        EXPECT_EQ(chest->HoursLeftToRefill(), c.hoursLeft);
    }
    // The clock still stands at day 5, long past the due time, so only the flag can make the
    // answer false.
    chest->IsFilledByRandom = false;
    EXPECT_FALSE(chest->NeedsToRefill()) << "a chest that does not refill itself is never due";
}

TEST_F(Chest, ARollReachesTheHighestChanceItPassesAndEqualChancesKeepTheirOrder) {
    // A chance is reached by a roll equal to it: 0.9 gives the knife, 0.5 the bandage. Two
    // settings share 0.5, and the one authored first wins over the bread. 0.2 falls back to the
    // setting of Chance 0.
    const std::pair<float, std::string> cases[] = {
        {0.95f, "MeleeKnife:0.8"}, {0.9f, "MeleeKnife:0.8"},   {0.7f, "bangage:1"},
        {0.5f, "bangage:1"},       {0.2f, "ProvisionApple:1"}, {0.0f, "ProvisionApple:1"},
    };
    for (const auto& [roll, content] : cases) {
        SCOPED_TRACE(roll);
        chest->Refill(roll);
        EXPECT_EQ(Content(), content);
    }
    chest->refillSettings.pop_back();
    // Erasing by position relies on refills leaving this vector in its authored order. The bread
    // went from the end and the apple goes from index 1, which leaves 0.5 and 0.9, both above the
    // roll of 0.2.
    chest->refillSettings.erase(chest->refillSettings.begin() + 1); // no setting of Chance 0 left
    chest->Refill(0.2f);
    EXPECT_EQ(Content(), "") << "a roll below every chance leaves the chest empty";
}

TEST_F(Chest, FullLuckLiftsEveryRollToAtLeastAQuarter) {
    dv::Random::Global().InitState(7);
    stats->SetLuck(100);
    float lowest = 1;
    for (int i = 0; i < 500; ++i)
        lowest = std::min(lowest, chest->GetRandomChance());
    EXPECT_GE(lowest, 0.25f);
    // The counter-check: without luck some roll must fall below a quarter, or the bound above
    // would prove nothing about luck.
    stats->SetLuck(0);
    lowest = 1;
    for (int i = 0; i < 500; ++i)
        lowest = std::min(lowest, chest->GetRandomChance());
    EXPECT_LT(lowest, 0.25f);
}

TEST_F(Chest, OpeningRecordsTheCacheRefillsWhenDueAndAsksForThePopupUnlessOneIsUp) {
    std::vector<std::string> discovered;
    int popups = 0;
    bool popupUp = false;
    discoverToken = ChestModel::OnDiscovered().Add([&](const std::string& id) { discovered.push_back(id); });
    askToken = ChestModel::OnPickingPopupAsked().Add([&](bool& shown) { shown = shown || popupUp; });
    openToken = ChestModel::OnOpenRequested().Add([&](ChestModel& opened, bool& shown) {
        EXPECT_EQ(&opened, chest);
        ++popups;
        shown = true;
    });
    // No refill setting contains this pipe, so its presence afterwards tells whether opening
    // refilled the chest.
    chest->CurrentContent = {{"weapon_pipe", 0.4f}};
    chest->OpenChest();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(discovered, std::vector<std::string>{"TestChest"});
    EXPECT_NE(Content(), "weapon_pipe:0.4") << "never refilled, so the first opening refills it";
    EXPECT_EQ(chest->LastRefillDate, At(1, 8));

    chest->CurrentContent = {{"weapon_pipe", 0.4f}};
    // Twelve hours after the refill, half of the 24 it needs.
    clock->SetGameTimeWithoutNotify(At(1, 20));
    chest->OpenChest();
    EXPECT_EQ(Content(), "weapon_pipe:0.4") << "not due again before 24 hours";

    popupUp = true;
    chest->OpenChest();
    EXPECT_EQ(popups, 2) << "nothing opens over an open popup";

    chest->CloseChest({{"bangage", 1}});
    EXPECT_EQ(Content(), "bangage:1");
}

} // namespace
