// Ten seconds of walking through the village as a headless run hears them: the theme, footsteps
// and the ambient bed all reach the mix, above silence and without clipping.
#include "core/GameLayers.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "story/StoryManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Sums the energy of each clip whose name contains `part`, so a folder such as "Sfx/Steps/"
// gathers its clips into one figure; with no match the sum stays 0 and fails a strict floor check.
double EnergyOf(const dv::RecordingAudioBackend& recorder, const std::string& part) {
    double energy = 0;
    for (const auto& [clip, e] : recorder.EnergyByClip())
        if (clip.find(part) != std::string::npos) energy += e;
    return energy;
}

// Drives a scripted walk against a recording backend, then judges the recorded samples first as a
// whole and afterwards by clip.
TEST(VillageSound, WalkingForTenSecondsPlaysTheThemeStepsAndAnAmbientEffectUnclipped) {
    Duskvane::GameLayers::Install();
    dv::Physics::ResetSettings();
    dv::Time::SetTimeScale(1);
    // A fixed seed on the shared generator keeps random choices the same from run to run, so the
    // thresholds below meet a repeatable mix.
    dv::Random::Global().InitState(11);
    dv::Engine engine;
    auto owned = std::make_unique<dv::RecordingAudioBackend>(11025);
    // Taken before the move below empties `owned`; moving the pointer leaves the recorder itself
    // in place, so the reference still reads it.
    dv::RecordingAudioBackend& recorder = *owned;
    // Set before the scene loads, so sounds started during loading go to the recorder too.
    dv::AudioSystem::Of(engine).SetBackend(std::move(owned));
    ASSERT_TRUE(dv::SceneManager::LoadScene("l1_vilage"));

    std::string error;
    auto script = dv::AutomationScript::Parse("30 press W\n+600 release W\n", error, "walk.script");
    ASSERT_TRUE(script) << error;
    dv::AutomationRunner::Of(engine).Load(*script, "walk.script");
    // At 60 steps a second the 600 frames of walking last ten seconds; pressed at 30 and released
    // at 630, the key is up before the 640 steps end.
    for (int frame = 0; frame < 640; ++frame)
        engine.Step(1.0 / 60);
    dv::Cursor::Reset();

    const std::vector<float>& mix = recorder.Samples();
    ASSERT_FALSE(mix.empty());
    double energy = 0;
    // Squares keep positive and negative samples from cancelling out; the emptiness check above
    // keeps the division by the sample count valid.
    for (const float s : mix)
        energy += double(s) * s;
    const double rms = std::sqrt(energy / double(mix.size()));
    EXPECT_GT(rms, 0.01) << "the mix is (nearly) silent";
    EXPECT_EQ(recorder.ClippedSamples(), 0u);
    // Each part's share of the mix, against a floor well above rounding noise.
    const double floor = 1e-3 * energy;
    EXPECT_GT(EnergyOf(recorder, "Music/theme_village"), floor) << "the village theme";
    EXPECT_GT(EnergyOf(recorder, "Sfx/Steps/"), floor) << "footsteps";
    EXPECT_GT(EnergyOf(recorder, "Sfx/Ambient/"), floor) << "an ambient effect";
}

} // namespace

namespace {

// The village's gramophone stands and plays once the trader has his record back.
TEST(VillageGramophone, StandsAndPlaysFromTheCommandantsCallOn) {
    Duskvane::GameLayers::Install();
    dv::Physics::ResetSettings();
    dv::Time::SetTimeScale(1);
    dv::Engine engine;
    ASSERT_TRUE(dv::SceneManager::LoadScene("l1_vilage"));
    // A few frames let the scene's objects start before the story is queried.
    for (int frame = 0; frame < 5; ++frame)
        engine.Step(1.0 / 60);
    auto* story = Duskvane::StoryManager::Instance();
    ASSERT_NE(story, nullptr);
    dv::GameObject* gramophone = dv::Engine::Current().ActiveScene().Find("Gramophone");
    // The lookup must fail here and succeed after the phase change, which shows that the phase,
    // not the loading, brings the object out.
    EXPECT_EQ(gramophone, nullptr) << "hidden before its phase";
    story->SetCurrentPhase(Duskvane::StoryManager::StoryPhase::DialogWithComendant);
    // One frame is all the phase change gets to take effect.
    engine.Step(1.0 / 60);
    gramophone = dv::Engine::Current().ActiveScene().Find("Gramophone");
    ASSERT_NE(gramophone, nullptr);
    EXPECT_TRUE(gramophone->GetComponent<dv::AudioSource>()->IsPlaying());
    dv::Cursor::Reset();
}

} // namespace
