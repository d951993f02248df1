// Audio sources on the null backend: overlapping one-shots, is-playing ending with the clip, loop,
// pause and stop, real-time playback under a frozen game, and the gain a voice gets.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using dv::AudioClip;
using dv::AudioSource;

// Gives a test an engine with one speaker in its scene. A frame lasts 0.1 s unless told otherwise,
// so the half-second clip ends after five frames; the frame counts in the tests rest on this.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = engine.ActiveScene().CreateGameObject("speaker");
        source = go->AddComponent<AudioSource>();
        // The tests start the sounds themselves, so that they know the frame in which a sound
        // began.
        source->playOnAwake = false;
    }
    // The time scale is static and outlives the engine, so a test that froze the game has to be
    // undone here, even after it failed.
    void TearDown() override { dv::Time::SetTimeScale(1); }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }
    const std::vector<dv::AudioVoice>& Voices() { return dv::AudioSystem::Of(engine).Voices(); }

    dv::Engine engine;
    dv::GameObject* go = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<const AudioClip> halfSecond = AudioClip::Synth(440, 0.5f, 8000);
};

TEST_F(AudioSourceTest, OneShotsOverlapAndIsPlayingEndsWithTheLastOfThem) {
    // The first shot lasts from 0 to 0.5 s and the second from 0.2 to 0.7 s, so at 0.5 s one voice
    // is left and at 0.7 s none.
    source->PlayOneShot(halfSecond);
    Frames(2); // 0.2 s in
    source->PlayOneShot(halfSecond);
    EXPECT_EQ(Voices().size(), 2u);
    EXPECT_TRUE(source->IsPlaying());
    Frames(3); // 0.5 s: the first has ended
    EXPECT_EQ(Voices().size(), 1u);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2); // 0.7 s: so has the second
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioSourceTest, PlayRestartsTheMainClipButLeavesOneShotsAlone) {
    source->clip = halfSecond;
    source->Play();
    source->PlayOneShot(halfSecond);
    Frames(3);
    source->Play();
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
    // The restarted clip takes the place of its old voice: two voices, not three.
    EXPECT_EQ(Voices().size(), 2u);
    Frames(2);
    EXPECT_EQ(Voices().size(), 1u); // the one-shot ran out at 0.5 s
    // The main clip counts from its restart at 0.3 s, so two frames later it is at 0.2 s, while
    // the one-shot has had its full 0.5 s.
    EXPECT_NEAR(source->PlaybackTime(), 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOnUntilStopped) {
    source->clip = halfSecond;
    source->loop = true;
    source->Play();
    Frames(12);
    EXPECT_TRUE(source->IsPlaying());
    // Twelve frames are 1.2 s: two full rounds of 0.5 s and 0.2 s of the third.
    EXPECT_NEAR(source->PlaybackTime(), 0.2f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioSourceTest, PauseHoldsThePlacesOfEverySoundUntilUnPause) {
    source->clip = halfSecond;
    source->Play();
    source->PlayOneShot(halfSecond);
    Frames(2);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    Frames(10);
    EXPECT_NEAR(source->PlaybackTime(), 0.2f, 1e-4f);
    // Paused voices stay in the list although IsPlaying is false, so an empty list and a silent
    // source are not the same thing.
    EXPECT_EQ(Voices().size(), 2u);
    source->UnPause();
    // Both sounds stopped at 0.2 s of 0.5 s, so three more frames finish them.
    Frames(3);
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioSourceTest, SoundPlaysInRealTimeWhileTheGameIsFrozen) {
    // With a scale of 0 the game's own time stands still; the five frames still bring 5 * 0.1 =
    // 0.5 s of real time, which ends the clip.
    dv::Time::SetTimeScale(0);
    source->PlayOneShot(halfSecond);
    Frames(5);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, AMutedSourceStillPlaysButAtNoGain) {
    source->mute = true;
    // Muting takes away the gain and not the voice, so the clip keeps its place and can be heard
    // from there once unmuted.
    source->PlayOneShot(halfSecond);
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(Voices().at(0).gain, 0.0f);
}

TEST_F(AudioSourceTest, AVoiceSoundsAtVolumeTimesShotScaleTimesGroupTimesListener) {
    std::string error;
    auto mixer = dv::AudioMixer::Parse(
        R"(<AudioMixer><Group name="SFX" parameter="sfxVolume"/></AudioMixer>)", "Mixer.xml", error);
    ASSERT_TRUE(mixer) << error;
    source->outputAudioMixerGroup = mixer->FindGroup("SFX");
    source->volume = 0.5f;
    source->PlayOneShot(halfSecond, 0.8f);
    // The group and listener volumes are set after the shot was started, so the gain has to be
    // worked out in the frame and not fixed when the shot begins.
    mixer->SetFloat("sfxVolume", -20);
    dv::AudioListener::SetVolume(0.5f);
    Frames(1);
    // The product is 0.5 * 0.8 * 0.1 * 0.5 = 0.02, where 0.1 is the group's -20 dB.
    EXPECT_NEAR(Voices().at(0).gain, 0.5f * 0.8f * 0.1f * 0.5f, 1e-6f);
    source->volume = 0; // a fade reaches the voice in the frame it is set
    Frames(1);
    EXPECT_FLOAT_EQ(Voices().at(0).gain, 0.0f);
}

TEST_F(AudioSourceTest, APlacedSourceFadesWithDistanceFromTheListener) {
    dv::GameObject* ear = engine.ActiveScene().CreateGameObject("camera");
    ear->AddComponent<dv::AudioListener>();
    source->spatialBlend = 1;
    source->minDistance = 1;
    // The listener stays at the origin, so the speaker is 10 units away on its right. The expected
    // gain is minDistance / distance = 1 / 10.
    go->GetTransform().SetPosition({10, 0, 0});
    source->PlayOneShot(halfSecond);
    Frames(1);
    EXPECT_NEAR(Voices().at(0).gain, 0.1f, 1e-5f);
    EXPECT_GT(Voices().at(0).pan, 0.9f); // to the listener's right
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    dv::GameObject* other = engine.ActiveScene().CreateGameObject("music");
    // The object is made inactive before the component is added, so the source can be given its
    // clip before it first wakes. Its playOnAwake is left at the default, which this test needs to
    // be on.
    other->SetActive(false);
    auto* music = other->AddComponent<AudioSource>();
    music->clip = halfSecond;
    music->loop = true;
    EXPECT_FALSE(music->IsPlaying());
    other->SetActive(true);
    EXPECT_TRUE(music->IsPlaying());
    other->SetActive(false);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioSourceTest, PlayingWithoutAClipOrWhileInactiveWarnsOnceAndDoesNothing) {
    LogCapture log;
    // Play is called twice to show that the warning comes once. The clip handed to PlayOneShot
    // then leaves being inactive as the only reason for a refusal.
    source->Play();
    source->Play();
    go->SetActive(false);
    source->PlayOneShot(halfSecond);
    EXPECT_TRUE(Voices().empty());
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "without a clip"), 1);
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "inactive"), 1);
}

TEST_F(AudioSourceTest, AnOtherBackendGetsTheVoicesToPlay) {
    // A backend that only counts the voices it is given. Its Advance leaves them alone, so no
    // voice reaches its end.
    struct Recorder : dv::AudioBackend {
        size_t* synced;
        explicit Recorder(size_t* s) : synced(s) {}
        const char* Name() const override { return "recorder"; }
        void Advance(std::vector<dv::AudioVoice>&, double) override {}
        void Sync(const std::vector<dv::AudioVoice>& voices) override { *synced = voices.size(); }
    };
    size_t synced = 0;
    dv::AudioSystem::Of(engine).SetBackend(std::make_unique<Recorder>(&synced));
    source->PlayOneShot(halfSecond);
    source->PlayOneShot(halfSecond);
    // Two seconds, four times the length of the clip: the voices stay because ending them is the
    // backend's work.
    Frames(20); // this backend never finishes them
    EXPECT_EQ(synced, 2u);
    EXPECT_TRUE(source->IsPlaying());
}

} // namespace
