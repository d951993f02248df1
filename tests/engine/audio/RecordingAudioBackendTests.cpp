// The recording backend mixes a headless game's sound: what played, how long, how loud.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using dv::AudioClip;
using dv::AudioSource;
using dv::RecordingAudioBackend;

// Gives the engine a recorder in place of its usual backend, at 8000 samples a second, the rate of
// the test clips.
class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingAudioBackend>(8000);
        // The raw pointer is taken before ownership moves to the audio system. It stays valid for
        // as long as the engine keeps this backend, so a test must not set another one and go on
        // using it.
        recorder = owned.get();
        dv::AudioSystem::Of(engine).SetBackend(std::move(owned));
    }
    AudioSource* Speaker(const char* name) {
        auto* source = engine.ActiveScene().CreateGameObject(name)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        return source;
    }
    void Seconds(double seconds) {
        // Adding 0.05 twenty times may end a hair below 1.0; the small margin keeps that from
        // adding a step. One second is 20 steps.
        for (double t = 0; t < seconds - 1e-9; t += 0.05)
            engine.Step(0.05);
    }
    float Peak() const {
        float peak = 0;
        // The samples swing both ways around zero, so the peak is taken from their size without
        // the sign.
        for (const float s : recorder->Samples())
            peak = std::max(peak, std::fabs(s));
        return peak;
    }

    dv::Engine engine;
    RecordingAudioBackend* recorder = nullptr;
};

TEST_F(Recording, RecordsTheTimeThatPassedWithEachClipsShareAndWhatWasNotHeardAtAll) {
    auto tone = AudioClip::Synth(440, 0.5f, 8000);
    auto hum = AudioClip::Synth(110, 0.5f, 8000);
    AudioSource* loud = Speaker("loud");
    AudioSource* muted = Speaker("muted");
    muted->mute = true;
    loud->PlayOneShot(tone);
    muted->PlayOneShot(hum);
    Seconds(1.0);

    // The samples of both channels lie in one list, so half of them make the time. The tolerance
    // is a little more than one step of 0.05 s.
    EXPECT_NEAR(double(recorder->Samples().size()) / 2 / recorder->Rate(), 1.0, 0.06) << "a second of stereo";
    EXPECT_GT(recorder->EnergyByClip().at(tone->Name()), 0.0);
    const auto mutedShare = recorder->EnergyByClip().find(hum->Name());
    // A muted clip may be missing from the table or be there with no energy; both mean that it was
    // not heard.
    EXPECT_TRUE(mutedShare == recorder->EnergyByClip().end() || mutedShare->second == 0.0);
    EXPECT_GT(Peak(), 0.1f);
    EXPECT_FALSE(loud->IsPlaying()) << "the half-second tone ran out in the mix";

    // Many loud voices at once are clamped at full scale, which the recording counts.
    EXPECT_EQ(recorder->ClippedSamples(), 0u);
    // Eight copies of one tone start in the same step and so rise and fall together, which makes
    // their sum eight times as loud. The 0.3 s that follow lie within the tone's 0.5 s.
    for (int i = 0; i < 8; ++i)
        loud->PlayOneShot(tone);
    Seconds(0.3);
    EXPECT_GT(recorder->ClippedSamples(), 0u);
}

} // namespace
