// The clock and the player's attributes go into a save and come back from it as they were; a save
// without the run meter's value starts the meter full.
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "persistence/PlayerStateRecord.h"
#include "persistence/SaveDocument.h"
#include "player/PlayerStats.h"
#include "player/SleepManager.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

namespace {

using namespace Duskvane;

// The clock, stats, stamina and sleep components sit on one object of the engine's active scene.
// The tests set them directly, then call CapturePlayerState and RestorePlayerState, which take
// only the document and so have to find the components themselves.
class PlayerStateRecord : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Time::SetTimeScale(1);
        dv::GameObject* go = engine.ActiveScene().CreateGameObject("Managers");
        // Kept inactive while the components are added, so that the stats have their stamina
        // parameter linked before any of them wakes.
        go->SetActive(false);
        stamina = go->AddComponent<Player::StaminaParameter>();
        stats = go->AddComponent<PlayerStats>();
        stats->staminaParameter = stamina;
        clock = go->AddComponent<GameTimeManager>();
        clock->isEnabledVisual = false;
        sleep = go->AddComponent<SleepManager>();
        go->SetActive(true);
        // One frame passes before a test sets its values, so that start-up work of the components
        // cannot overwrite them.
        engine.Step(1.0 / 60);
    }
    // The time scale outlives the engine of this test, so it is put back for the next one.
    void TearDown() override { dv::Time::SetTimeScale(1); }

    dv::Engine engine;
    PlayerStats* stats = nullptr;
    Player::StaminaParameter* stamina = nullptr;
    GameTimeManager* clock = nullptr;
    SleepManager* sleep = nullptr;
};

TEST_F(PlayerStateRecord, WhatIsSavedComesBackAsItWas) {
    const DateTime noon = *DateTime::FromParts(2027, 6, 21, 12, 30, 15),
                   night = *DateTime::FromParts(2027, 6, 20, 23, 0);
    clock->SetGameTimeWithoutNotify(noon);
    sleep->lastSleepDate = night;
    stats->SetHealth(64);
    stats->level = 4;
    stats->scoresToNextLevel = 37;
    // The numbers set here differ from one another, so two fields swapped on the way through the
    // document would show.
    stats->SetAgility(55.5f);
    stats->freeScores = 12;
    stats->Accuracy = 20, stats->interval = 30, stats->luck = 40, stats->money = 999;
    stats->LevelsIncreasedFreeScoresForAds = {2, 3};
    stamina->SetStamina(0.5f);
    // Not half of the full 20 seconds, so a meter worked out from the stamina of 0.5 instead of
    // read from the save would give 10 and fail.
    stamina->SetRunDurationLeft(9.5f);

    SaveDocument document;
    CapturePlayerState(document);
    // Another game in between.
    clock->SetGameTimeWithoutNotify(*DateTime::FromParts(2030, 1, 1));
    // Other values are put in place so that the checks below cannot pass merely because nothing
    // was touched.
    sleep->lastSleepDate = DateTime();
    stats->SetHealth(100);
    stats->level = 1, stats->scoresToNextLevel = 0, stats->freeScores = 0, stats->money = 0;
    stats->Accuracy = stats->interval = stats->luck = 0;
    stats->LevelsIncreasedFreeScoresForAds.clear();
    stamina->SetStamina(0);

    RestorePlayerState(document);
    EXPECT_EQ(clock->GameTime(), noon);
    EXPECT_EQ(sleep->lastSleepDate, night);
    EXPECT_EQ(stats->Health(), 64);
    EXPECT_EQ(stats->Level(), 4);
    EXPECT_EQ(stats->ScoresToNextLevel(), 37) << "no award on loading";
    EXPECT_EQ(stats->FreeScores(), 12);
    EXPECT_FLOAT_EQ(stats->Agility(), 55.5f) << "the clock's change on loading does not eat into it";
    EXPECT_EQ(stats->Accuracy, 20);
    EXPECT_EQ(stats->Interval(), 30);
    EXPECT_EQ(stats->Luck(), 40);
    EXPECT_EQ(stats->Money(), 999);
    EXPECT_EQ(stats->LevelsIncreasedFreeScoresForAds, (std::vector<int>{2, 3}));
    EXPECT_FLOAT_EQ(stamina->Stamina(), 0.5f);
    EXPECT_FLOAT_EQ(stamina->RunDurationLeft(), 9.5f);
}

TEST_F(PlayerStateRecord, TheOldestLayoutRestoresWhatItHoldsAndLeavesTheRest) {
    const DateTime night = *DateTime::FromParts(2027, 6, 20, 23, 0);
    sleep->lastSleepDate = night;
    stats->level = 5, stats->freeScores = 3, stats->Accuracy = 20, stats->luck = 7;
    stats->SetAgility(70);
    stamina->SetStamina(0.5f);
    stamina->SetRunDurationLeft(4);

    SaveDocument document;
    // The version marks the document as the oldest layout. Fields that layout lacks still exist in
    // the document with whatever they start with, and restoring must not copy them over the
    // player's.
    document.version = SaveDocument::legacyVersion;
    document.world.date = *DateTime::FromParts(2031, 3, 2, 13, 5, 9);
    document.params.health = 40, document.params.interval = 3, document.params.money = 77;
    RestorePlayerState(document);
    EXPECT_EQ(clock->GameTime(), document.world.date);
    EXPECT_EQ(stats->Health(), 40);
    EXPECT_EQ(stats->Interval(), 3);
    EXPECT_EQ(stats->Money(), 77);
    // Not in that layout: what the player has stays, never a starving level-0 start.
    EXPECT_EQ(stats->Level(), 5);
    EXPECT_EQ(stats->FreeScores(), 3);
    EXPECT_EQ(stats->Accuracy, 20);
    EXPECT_EQ(stats->Luck(), 7);
    EXPECT_EQ(sleep->lastSleepDate, night);
    EXPECT_FLOAT_EQ(stamina->Stamina(), 0.5f);
    EXPECT_FLOAT_EQ(stamina->RunDurationLeft(), 4);
    // A bound rather than an exact value: the clock has just been moved to 2031, and a loss of
    // less than 10 from the 70 set above is accepted.
    EXPECT_GT(stats->Agility(), 60.0f) << "satiety is not reset";
}

TEST_F(PlayerStateRecord, ASaveWithoutTheRunMeterStartsItFull) {
    SaveDocument document;
    document.params.health = 50;
    document.params.stamina = 1;
    // An empty optional stands for a save without the value, which is different from a saved 0, an
    // exhausted meter.
    document.params.runDurationLeft.reset();
    RestorePlayerState(document);
    // 20 is the full meter.
    EXPECT_FLOAT_EQ(stamina->RunDurationLeft(), 20.0f);
}

} // namespace
