// The player's attributes: experience awards with their bonus and level-ups, damage against the
// outfit's protection with halves to even, the blood overlay's threshold, failing and respawning,
// satiety by the clock, and sleeping (when it is allowed, the wall-clock length, what waking does).
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "items/ItemsManager.h"
#include "items/Outfit.h"
#include "player/PlayerStats.h"
#include "player/SleepManager.h"
#include "ui/GameUIManager.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Duskvane::DateTime;
using Duskvane::PlayerStats;
using Duskvane::SleepManager;

// A scene built by hand: the player with the GameManager, one object holding all the managers, and
// a bare HUD with the widgets the managers touch. SetUp runs a first frame, so a test begins with
// everything started, at noon on the game clock and with the wall clock standing still until the
// test moves it.
class PlayerStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Time::SetTimeScale(1);
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* player = scene.CreateGameObject("Player");
        scene.CreateGameObject("GameManager", &player->GetTransform())->AddComponent<Duskvane::GameManager>();
        dv::GameObject* managers = scene.CreateGameObject("Managers");
        // The managers stay inactive until the HUD exists and every reference and figure below is
        // set; they are switched on just before the first frame.
        managers->SetActive(false);
        stamina = managers->AddComponent<Duskvane::Player::StaminaParameter>();
        stats = managers->AddComponent<PlayerStats>();
        stats->staminaParameter = stamina;
        // The change of satiety at each clock tick. The satiety test counts on it: three ticks
        // take 1.5.
        stats->agilityForGameMinute = -0.5f;
        // The sleep zone test sits on both sides of this limit: 3 hours are too few, exactly 4 are
        // enough.
        stats->minGameHoursForSleep = 4;
        clock = managers->AddComponent<Duskvane::GameTimeManager>();
        clock->isEnabledVisual = false;
        clock->gameTime = *DateTime::FromParts(2026, 6, 1, 12, 0, 0);
        sleep = managers->AddComponent<SleepManager>();
        // Seconds of wall clock, not of game time, so a sleep ends by moving wallClock and then
        // stepping a frame.
        sleep->sleepLength = 5;

        dv::GameObject* hud = scene.CreateGameObject("HUD", nullptr, std::make_unique<dv::RectTransform>());
        ui = hud->AddComponent<Duskvane::GameUIManager>();
        ui->bloodHit = Widget("BloodHit", hud);
        ui->deadScreen = Widget("DeadScreen", hud);
        ui->healthLine = Widget("HealthLine", hud)->AddComponent<dv::Image>();
        ui->playerLevel = Widget("Level", hud)->AddComponent<dv::Text>();
        ui->sleepButton = Widget("SleepButton", hud)->AddComponent<dv::Button>();
        ui->sleepText = Widget("SleepText", hud)->AddComponent<dv::Text>();
        sleep->sleepEffect = Widget("SleepEffect", hud);
        // No field hands this bar to the sleep manager. Its name and its place under sleepEffect
        // are its only links with it, so keep both, or the fill read in the sleep test may stay
        // where it is.
        progress = Widget("ProgressBar", sleep->sleepEffect.Get())->AddComponent<dv::Image>();
        managers->SetActive(true);
        Frame();
    }
    // The time scale is static and outlives this test's engine, so it is put back for whichever
    // test runs next.
    void TearDown() override { dv::Time::SetTimeScale(1); }
    // Widgets start out hidden, so one found shown was switched on by the code under test.
    dv::GameObject* Widget(const char* name, dv::GameObject* parent) {
        dv::GameObject* go = engine.ActiveScene().CreateGameObject(name, &parent->GetTransform(),
                                                                   std::make_unique<dv::RectTransform>());
        go->SetActive(false);
        return go;
    }
    void Frame() { engine.Step(1.0 / 60); }
    // Reads the object's own switch and ignores its parents'; a null object counts as not shown.
    static bool Shown(const dv::GameObject* go) { return go && go->ActiveSelf(); }

    dv::Engine engine;
    PlayerStats* stats = nullptr;
    Duskvane::Player::StaminaParameter* stamina = nullptr;
    Duskvane::GameTimeManager* clock = nullptr;
    SleepManager* sleep = nullptr;
    Duskvane::GameUIManager* ui = nullptr;
    dv::Image* progress = nullptr;
    // Held as a member so that it lasts as long as the test. Nothing passes it on to the managers:
    // creating it is all the fixture does to have them read this time.
    Duskvane::ManualWallClock manualClock{Duskvane::WallClock::TimePoint(std::chrono::hours(1000))};
    // Refers to the clock's own time point, so adding to it moves the clock. It must stay declared
    // below manualClock, since members are initialised in the order of declaration.
    Duskvane::WallClock::TimePoint& wallClock = manualClock.now;
};

// The setter is given the new total, and what exceeds the old one is the award, to which half is
// added. Levels are then paid off one after another, 10 points for the first, 50 for the second,
// and each level gained brings 15 free points: from level 1, 125 points pay 10 and 50 and leave 65
// at level 3 with 30 free points.
TEST_F(PlayerStatsTest, AnAwardPaysAHalfBonusRoundedUpAndMayRaiseSeveralLevels) {
    struct Case {
        int level, had, award;
        int level_after, left, points;
    } cases[] = {
        {1, 0, 8, 2, 2, 15},      // 8 + 4 = 12: level 2 with 2 over
        {1, 0, 1, 1, 2, 0},       // 1 + 1 = 2, the bonus rounds up
        {1, 5, 80, 3, 65, 30},    // 5 + 80 + 40 = 125 - 10 - 50
        {9, 0, 400, 10, 100, 15}, // 600 - 500
        {12, 499, 1, 13, 1, 15},  // every level from 9 on needs 500
        {3, 10, 0, 3, 10, 0},
    };
    for (const Case& c : cases) {
        // Written straight into the fields, so that setting up a case doesn't itself count as an
        // award.
        stats->level = c.level;
        stats->scoresToNextLevel = c.had;
        stats->freeScores = 0;
        stats->SetScoresToNextLevel(c.had + c.award);
        EXPECT_EQ(stats->Level(), c.level_after) << c.level << "/" << c.had << " + " << c.award;
        EXPECT_EQ(stats->ScoresToNextLevel(), c.left) << c.level << "/" << c.had << " + " << c.award;
        EXPECT_EQ(stats->FreeScores(), c.points) << c.level << "/" << c.had << " + " << c.award;
        // The label is checked only after a level-up. The level was put into its field without
        // telling the HUD, so in the other cases the label may still show the level of an earlier
        // one.
        EXPECT_EQ(ui->playerLevel->text,
                  c.level_after != c.level ? std::to_string(c.level_after) : ui->playerLevel->text);
    }
}

// What remains after the protection is rounded to the nearest whole number and a half goes to the
// even one: 7 - 2.5 = 4.5 takes 4, while 7 - 1.5 = 5.5 takes 6. Protection above the damage takes
// nothing and doesn't heal: 3 against 4 leaves the health at 100.
TEST_F(PlayerStatsTest, DamageLosesTheProtectionAndRoundsHalvesToEven) {
    struct Case {
        int damage;
        float protection;
        int taken;
    } cases[] = {{7, 2.5f, 4}, {7, 1.5f, 6}, {7, 0, 7}, {3, 4, 0}, {10, 0.4f, 10}, {10, 0.6f, 9}};
    auto* items = engine.ActiveScene().CreateGameObject("Items")->AddComponent<Duskvane::ItemsManager>();
    for (const Case& c : cases) {
        stats->SetHealth(100);
        // A fresh outfit each time: every hit wears the one worn.
        auto* outfit = engine.ActiveScene()
                           .CreateGameObject("Outfit")
                           ->AddComponent<Duskvane::Behaviour::Inventory::Types::Outfit>();
        outfit->Guard = c.protection;
        items->ItemsInInventory.Outfit = outfit;
        stats->HitDamage(c.damage);
        EXPECT_EQ(100 - stats->Health(), c.taken) << c.damage << " against " << c.protection;
    }
}

// The limit itself belongs to the bloody side: 20 shows the overlay, 21 doesn't. The order matters
// too, since 150 follows 5 and so proves that the overlay goes away again, and that health above
// the maximum fills the bar just to its end.
TEST_F(PlayerStatsTest, TheBloodOverlayShowsFromTwentyHealthDown) {
    struct Case {
        int health;
        bool blood;
        float bar;
    } cases[] = {
        {21, false, 0.21f}, {20, true, 0.2f}, {5, true, 0.05f}, {150, false, 1.0f}, {21, false, 0.21f}};
    for (const Case& c : cases) {
        stats->SetHealth(c.health);
        EXPECT_EQ(ui->BloodHitVisible(), c.blood) << c.health;
        EXPECT_NEAR(ui->HealthLineValue(), c.bar * Duskvane::GameUIManager::radialProgressBarMaxFill, 1e-4f)
            << c.health;
    }
}

// Health below zero is kept as 0. The second call changes no figure but is still announced, hence
// two changes, and it must leave the player failed. Respawn undoes each effect of failing: the
// flag, the freeze and the dead screen.
TEST_F(PlayerStatsTest, HealthAtZeroFailsOnceAndARespawnComesBackWithTwentyFive) {
    int changes = 0;
    stats->HealthChanged.Add([&] { ++changes; });
    stats->SetHealth(-30);
    EXPECT_EQ(stats->Health(), 0);
    EXPECT_TRUE(stats->IsFailed);
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame());
    EXPECT_TRUE(Shown(ui->deadScreen.Get()));
    stats->SetHealth(0); // a story script finishing off a dead player
    EXPECT_TRUE(stats->IsFailed);
    EXPECT_EQ(changes, 2);

    stats->Respawn();
    EXPECT_EQ(stats->Health(), PlayerStats::RespawnHelathState);
    EXPECT_FALSE(stats->IsFailed);
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
    EXPECT_FALSE(Shown(ui->deadScreen.Get()));
}

// Nine frames make a tick, so 27 frames make three: 1.2, 0.7, 0.2, and then 0 instead of -0.3. The
// setter holds the upper end in the same way, turning 140 into 100.
TEST_F(PlayerStatsTest, EveryClockTickChangesSatietyWithinItsRange) {
    stats->agility = 1.2f;
    // A tick needs 2 seconds (8 frames of 0.25 s) and then one frame more.
    for (int i = 0; i < 27; ++i)
        engine.Step(0.25);
    EXPECT_FLOAT_EQ(stats->Agility(), 0.0f) << "1.2 - 3 x 0.5, stopped at 0";
    stats->SetAgility(140);
    EXPECT_FLOAT_EQ(stats->Agility(), 100.0f);
}

// Inside the zone exactly one of the two widgets is up, the button or the text that stands in for
// it; leaving hides both, whichever it was.
TEST_F(PlayerStatsTest, ASleepZoneOffersTheButtonOnlyOnceEnoughHoursHavePassed) {
    struct Case {
        int hoursSinceSleep;
        bool button;
    } cases[] = {{3, false}, {4, true}, {30, true}};
    for (const Case& c : cases) {
        // The last sleep is moved back rather than the clock forward, so no tick runs and satiety
        // stays out of it.
        sleep->lastSleepDate = clock->GameTime().AddSeconds(-int64_t(c.hoursSinceSleep) * 3600);
        sleep->EnterToSleepZone();
        EXPECT_EQ(Shown(&ui->sleepButton->GetGameObject()), c.button) << c.hoursSinceSleep;
        EXPECT_EQ(Shown(&ui->sleepText->GetGameObject()), !c.button) << c.hoursSinceSleep;
        sleep->ExitFromSleepZone();
        EXPECT_FALSE(Shown(&ui->sleepButton->GetGameObject()));
        EXPECT_FALSE(Shown(&ui->sleepText->GetGameObject()));
    }
}

// Two clocks are at work: the wall clock measures the sleep, while the game clock stands still and
// then jumps eight hours at the waking.
TEST_F(PlayerStatsTest, ASleepLastsItsWallClockSecondsWhileFrozenThenHealsAndHalvesSatiety) {
    stats->SetHealth(70);
    stats->agility = 60;
    const DateTime before = clock->GameTime();
    sleep->StartSleep();
    EXPECT_TRUE(sleep->IsSleep());
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame());
    EXPECT_TRUE(Shown(sleep->sleepEffect.Get()));
    // Four of the five seconds, with the bar at 0.2, 0.4, 0.6 and 0.8. Each needs its frame,
    // because the bar is brought up to date as the engine steps.
    for (int second = 1; second < 5; ++second) {
        wallClock += std::chrono::seconds(1);
        Frame();
        EXPECT_NEAR(progress->FillAmount(), second / 5.0f, 1e-4f);
        EXPECT_TRUE(sleep->IsSleep());
    }
    EXPECT_EQ(clock->GameTime(), before) << "frozen";
    wallClock += std::chrono::seconds(1);
    Frame();
    EXPECT_FALSE(sleep->IsSleep());
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
    EXPECT_FALSE(Shown(sleep->sleepEffect.Get()));
    EXPECT_EQ(clock->GameTime().SecondsSince(before), 8 * 3600);
    EXPECT_EQ(sleep->lastSleepDate, clock->GameTime());
    EXPECT_EQ(stats->Health(), 100) << "70 + 50, at most 100";
    EXPECT_FLOAT_EQ(stats->Agility(), 30.0f);
    // The waking set lastSleepDate to the present, so no hours have passed and the four needed
    // start again.
    EXPECT_FALSE(sleep->CapableSleep());
}

} // namespace
