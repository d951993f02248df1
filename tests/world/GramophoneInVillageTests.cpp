/*
 * Checks a village gramophone against the story's phase and against simulated time: hidden and
 * silent before its configured phase, playing from it on, and replayed after a pause. The fixture
 * builds the scene but leaves the gramophone's component asleep, so a test first sets the starting
 * phase and then activates the object. From there the frames are stepped by hand, and the record's
 * active flag and its audio source are read back.
 */
#include "world/GramophoneInVillage.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "story/StoryManager.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

using Duskvane::GramophoneInVillage;
using Duskvane::StoryManager;
using Phase = StoryManager::StoryPhase;

namespace {

// The village with its story manager and a gramophone that plays from the trader's arrival on.
class Gramophone : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Scene& scene = engine.ActiveScene();
        story = scene.CreateGameObject("StoryManager")->AddComponent<StoryManager>();
        record = scene.CreateGameObject("Gramophone");
        source = record->AddComponent<dv::AudioSource>();
        // Only the component under test may start the record, so a playing source proves that it
        // did.
        source->playOnAwake = false;
        source->clip = dv::AudioClip::Synth(440, 2.0f); // a two-second record
        dv::GameObject* object = scene.CreateGameObject("GramophoneInVillage");
        // Inactive while the component is added, so that it does not wake before the two fields
        // below are filled in.
        object->SetActive(false);
        gramophone = object->AddComponent<GramophoneInVillage>();
        gramophone->phaseSinceEnabled = Phase::SpawnTrader;
        gramophone->gramophone = record;
    }
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f)
            engine.Step(0.1);
    }

    DuskvaneTest::LogCapture log; // the story's analytics report is not under test
    dv::Engine engine;
    StoryManager* story = nullptr;
    dv::GameObject* record = nullptr;
    dv::AudioSource* source = nullptr;
    GramophoneInVillage* gramophone = nullptr;
};

TEST_F(Gramophone, IsHiddenAndSilentBeforeItsPhaseAndPlaysFromItOn) {
    story->SetCurrentPhase(Phase::Planting);
    gramophone->GetGameObject().SetActive(true);
    engine.Step(0.1);
    EXPECT_FALSE(record->ActiveSelf());
    EXPECT_FALSE(source->IsPlaying());

    story->SetCurrentPhase(Phase::SpawnTrader);
    EXPECT_TRUE(record->ActiveSelf());
    EXPECT_TRUE(source->IsPlaying());

    story->SetCurrentPhase(Phase::DialogWithComendant);
    EXPECT_TRUE(record->ActiveSelf()) << "later phases keep it";
}

TEST_F(Gramophone, RestsSevenSecondsAfterTheRecordEndsThenPlaysItAgain) {
    story->SetCurrentPhase(Phase::FindingTrader);
    gramophone->GetGameObject().SetActive(true);
    engine.Step(0.1);
    ASSERT_TRUE(source->IsPlaying());
    Seconds(2.2f);
    EXPECT_FALSE(source->IsPlaying()) << "the record has ended";
    // About 0.2 s of the pause has passed already, so 6.5 s more makes about 6.7 s, still short of
    // seven; the next second brings it to about 7.7 s.
    Seconds(6.5f);
    EXPECT_FALSE(source->IsPlaying()) << "still within the pause";
    Seconds(1.0f);
    EXPECT_TRUE(source->IsPlaying()) << "played again after the pause";
}

} // namespace
