// The SDL sound backend's mixing, driven without a device: what the audio thread would write.
#include "engine/audio/AudioClip.h"
#include "engine/frontend/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using dv::AudioVoice;
using dv::SdlAudioBackend;

/// A mono clip at the device's rate holding the same sample throughout (half of full scale).
std::shared_ptr<const dv::AudioClip> Constant(int frames, int rate = 48000) {
    return std::make_shared<dv::AudioClip>("dc", 1, rate, std::vector<int16_t>(size_t(frames), 16384));
}

AudioVoice Voice(uint32_t id, std::shared_ptr<const dv::AudioClip> clip) {
    AudioVoice v;
    v.id = id;
    v.clip = std::move(clip);
    return v;
}

std::vector<float> Mix(SdlAudioBackend& backend, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    backend.Mix(out.data(), frames);
    return out;
}

TEST(SdlAudioBackend, MixesEachVoiceByItsGainAndPanAndAddsVoicesTogether) {
    struct Case {
        float gain, pan, left, right;
    } cases[] = {
        {1, 0, 0.5f, 0.5f}, {0.5f, 0, 0.25f, 0.25f}, {1, -1, 0.7071f, 0}, {1, 1, 0, 0.7071f}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SdlAudioBackend backend;
        AudioVoice v = Voice(1, Constant(4800));
        v.gain = c.gain;
        v.pan = c.pan;
        backend.Sync({v});
        const auto out = Mix(backend, 64);
        EXPECT_NEAR(out[20], c.left, 1e-3) << c.gain << " " << c.pan;
        EXPECT_NEAR(out[21], c.right, 1e-3) << c.gain << " " << c.pan;
    }
    SdlAudioBackend both;
    both.Sync({Voice(1, Constant(4800)), Voice(2, Constant(4800))});
    EXPECT_NEAR(Mix(both, 8)[4], 1.0f, 1e-3); // 0.5 + 0.5, at the limit
}

TEST(SdlAudioBackend, PositionsComeBackFromTheDeviceAndPitchPlaysFaster) {
    SdlAudioBackend backend;
    AudioVoice slow = Voice(1, Constant(48000)), fast = Voice(2, Constant(48000));
    fast.pitch = 2;
    std::vector<AudioVoice> voices{slow, fast};
    backend.Sync(voices);
    Mix(backend, 4800);           // 0.1 s of device time
    backend.Advance(voices, 0.5); // the clock is not what counts once the device plays them
    EXPECT_NEAR(voices[0].position, 0.1, 1e-3);
    EXPECT_NEAR(voices[1].position, 0.2, 1e-3);
    EXPECT_FALSE(voices[0].finished);
}

TEST(SdlAudioBackend, AVoiceThatRunsOutIsFinishedAndALoopStartsAgain) {
    SdlAudioBackend backend;
    AudioVoice once = Voice(1, Constant(480)), looped = Voice(2, Constant(480));
    looped.loop = true;
    std::vector<AudioVoice> voices{once, looped};
    backend.Sync(voices);
    Mix(backend, 720); // one and a half clips
    backend.Advance(voices, 0.015);
    EXPECT_TRUE(voices[0].finished);
    EXPECT_FALSE(voices[1].finished);
    EXPECT_NEAR(voices[1].position, 0.005, 1e-3);
}

TEST(SdlAudioBackend, PausedAndDroppedVoicesAreSilentAndASeekIsFollowed) {
    SdlAudioBackend backend;
    AudioVoice v = Voice(1, Constant(48000));
    v.paused = true;
    backend.Sync({v});
    EXPECT_EQ(Mix(backend, 16)[10], 0.0f);
    v.paused = false;
    backend.Sync({v});
    EXPECT_GT(Mix(backend, 16)[10], 0.0f);
    backend.Sync({}); // the engine stopped it
    EXPECT_EQ(Mix(backend, 16)[10], 0.0f);

    std::vector<AudioVoice> voices{Voice(3, Constant(48000))};
    backend.Sync(voices);
    Mix(backend, 480);
    backend.Advance(voices, 0.01);
    voices[0].position = 0.5; // the game set the source's time
    backend.Sync(voices);
    Mix(backend, 480);
    backend.Advance(voices, 0.01);
    EXPECT_NEAR(voices[0].position, 0.51, 1e-3);
}

TEST(SdlAudioBackend, VoicesNotYetOnTheDeviceMoveOnWithTheClock) {
    SdlAudioBackend backend;
    std::vector<AudioVoice> voices{Voice(1, Constant(4800))}; // 0.1 s
    backend.Advance(voices, 0.05);
    EXPECT_NEAR(voices[0].position, 0.05, 1e-6);
    backend.Advance(voices, 0.06);
    EXPECT_TRUE(voices[0].finished);
}

TEST(SdlAudioBackend, ClipsAtOtherRatesAreResampledToTheDevice) {
    SdlAudioBackend backend; // not opened: the device rate is its default
    ASSERT_EQ(backend.DeviceRate(), 48000);
    std::vector<AudioVoice> voices{Voice(1, Constant(24000, 24000))}; // one second at half the rate
    backend.Sync(voices);
    Mix(backend, 24000); // half a second of device time
    backend.Advance(voices, 0);
    EXPECT_NEAR(voices[0].position, 0.5, 1e-3);
}

} // namespace
