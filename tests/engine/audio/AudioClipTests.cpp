// Audio clips: WAV files of each sample format, damaged files, OGG refusal of garbage, and the
// synthesised stand-in clips.
#include "engine/audio/AudioClip.h"
#include "engine/platform/Paths.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using dv::AudioClip;

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order: 0x1234
// is written as 34 12.
void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff)), s.push_back(char(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
    // The low half goes first to keep the whole number little-endian: 0x12345678 becomes 78 56 34
    // 12.
    Put16(s, uint16_t(v & 0xffff)), Put16(s, uint16_t(v >> 16));
}

/// A WAV file around `pcm` (already encoded), with an odd-sized chunk before the data to check padding.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& pcm,
                bool extensible = false, uint32_t claimedDataSize = 0) {
    std::string fmt;
    // The extensible form carries a marker tag here, and the real format moves into the sub-format
    // further down.
    Put16(fmt, extensible ? 0xFFFE : format);
    Put16(fmt, channels);
    Put32(fmt, rate);
    // Bytes per second, then bytes per frame: 8000 Hz stereo at 16 bits gives 8000 * 2 * 16 / 8 =
    // 32000 and 2 * 16 / 8 = 4.
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, uint16_t(channels * bits / 8));
    Put16(fmt, bits);
    if (extensible) {
        // The extension is 22 bytes long: 2 for the valid bits, 4 for the channel mask and 16 for
        // the sub-format, which is the 2-byte tag plus the 14 bytes appended below.
        Put16(fmt, 22);
        Put16(fmt, bits);
        Put32(fmt, 0);
        Put16(fmt, format); // sub-format GUID: the plain tag, then the fixed tail
        // The length is passed because the literal holds zero bytes; without it the append would
        // stop at the first one.
        fmt.append("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, uint32_t(fmt.size()));
    body += fmt;
    body += "LIST";
    // The size says 3 while 4 bytes follow, as RIFF pads chunks to an even length without counting
    // the pad. A reader that skips only 3 bytes looks for the data chunk one byte too early.
    Put32(body, 3);
    body += "abc";
    body.push_back('\0'); // pad byte
    body += "data";
    // A claimed size of 0 means the true one; another value lets a test announce more sound than
    // the file holds.
    Put32(body, claimedDataSize ? claimedDataSize : uint32_t(pcm.size()));
    body += pcm;
    std::string file = "RIFF";
    // The RIFF size covers what follows it, the WAVE tag included, but not its own eight-byte
    // header.
    Put32(file, uint32_t(body.size()));
    return file + body;
}

TEST(AudioClipWav, EverySampleFormatReadsToTheSameSixteenBitValues) {
    // Two frames of stereo: (+half, -half), (0, near full).
    std::string pcm8, pcm16, pcm24, pcm32, f32;
    // Eight-bit WAV samples are unsigned around 128: 192 is (192 - 128) * 256 = 16384, 64 is
    // -16384, and 255 is 127 * 256 = 32512. These are the values the wider formats below are
    // given.
    for (uint8_t v : {uint8_t(192), uint8_t(64), uint8_t(128), uint8_t(255)})
        pcm8.push_back(char(v));
    for (int16_t v : {int16_t(16384), int16_t(-16384), int16_t(0), int16_t(32512)}) {
        Put16(pcm16, uint16_t(v));
        // Filler below the top 16 bits, as is the 0x1234 further down. A reader that took the
        // wrong bytes of a 24- or 32-bit sample would miss the expected values by far more than
        // the tolerance.
        pcm24.push_back('\x5a');
        Put16(pcm24, uint16_t(v));
        Put16(pcm32, 0x1234);
        Put16(pcm32, uint16_t(v));
        const float f = float(v) / 32767.0f;
        uint32_t u;
        // The float's bits are copied into an integer so that Put32 can write them in
        // little-endian order.
        std::memcpy(&u, &f, 4);
        Put32(f32, u);
    }
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"8-bit", Wav(1, 2, 8000, 8, pcm8)},    {"16-bit", Wav(1, 2, 8000, 16, pcm16)},
        {"24-bit", Wav(1, 2, 8000, 24, pcm24)}, {"32-bit", Wav(1, 2, 8000, 32, pcm32)},
        {"float", Wav(3, 2, 8000, 32, f32)},    {"extensible 16-bit", Wav(1, 2, 8000, 16, pcm16, true)},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::Load(c.file, "beep.wav", error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->Channels(), 2) << c.what;
        EXPECT_EQ(clip->Frequency(), 8000) << c.what;
        // Two stereo frames are four samples, so this must hold before s[0] to s[3] are read;
        // hence the assert instead of an expect.
        ASSERT_EQ(clip->SampleFrames(), 2u) << c.what;
        EXPECT_FLOAT_EQ(clip->Length(), 2.0f / 8000) << c.what;
        const auto& s = clip->Samples();
        // Samples are interleaved, left then right for one frame after another. The tolerance of 2
        // leaves room for rounding and for a float scale of 32767 or 32768.
        EXPECT_NEAR(s[0], 16384, 2) << c.what;
        EXPECT_NEAR(s[1], -16384, 2) << c.what;
        EXPECT_NEAR(s[2], 0, 1) << c.what;
        EXPECT_NEAR(s[3], 32512, 2) << c.what;
    }
}

TEST(AudioClipWav, ADamagedFileIsRefusedWithTheReason) {
    std::string pcm(8, '\0');
    std::string noData = Wav(1, 1, 8000, 16, pcm);
    // The replacement has the same length, so the chunk sizes stay right and only the name of the
    // chunk is wrong.
    noData.replace(noData.find("data"), 4, "junk");
    std::string truncatedFormat = Wav(1, 1, 8000, 16, pcm);
    // The first 20 bytes are the RIFF header, the WAVE tag and the header of the format chunk.
    // That leaves 4 of the 16 bytes the format chunk claims.
    truncatedFormat.resize(24);
    struct Case {
        const char* what;
        std::string file;
        const char* expected;
    };
    const Case cases[] = {
        {"not RIFF", "RIFX....WAVE", "not a RIFF WAVE"},
        {"no data chunk", noData, "no data chunk"},
        {"format cut short", truncatedFormat, "past the end"},
        {"compressed", Wav(2, 1, 8000, 4, pcm), "unsupported sample format 2"},
        {"no channels", Wav(1, 0, 8000, 16, pcm), "bad format"},
        {"no rate", Wav(1, 1, 0, 16, pcm), "bad format"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::LoadWav(c.file, "bad.wav", error), nullptr) << c.what;
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the file's name.
        EXPECT_EQ(error.rfind("bad.wav: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClipWav, SoundDataCutShortPlaysTheWholeFramesThereWithAWarning) {
    std::string pcm;
    // Five 16-bit samples are 10 bytes and a stereo frame takes 4, so two whole frames remain and
    // the fifth sample is dropped.
    for (int i = 0; i < 5; ++i)
        Put16(pcm, uint16_t(i * 100));
    const std::string file = Wav(1, 2, 8000, 16, pcm, false, 400); // claims 400 bytes, has 10
    LogCapture log;
    std::string error;
    auto clip = AudioClip::LoadWav(file, "short.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->SampleFrames(), 2u);
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "short.wav", "cut short"), 1);
}

TEST(AudioClipOgg, DataThatIsNotVorbisIsRefused) {
    std::string error;
    // The first input has the Ogg signature with garbage after it, while the second has neither
    // signature; the two are refused with different messages.
    EXPECT_EQ(AudioClip::Load(std::string("OggS") + std::string(60, '\x01'), "music.ogg", error), nullptr);
    EXPECT_NE(error.find("music.ogg"), std::string::npos);
    EXPECT_EQ(AudioClip::Load("ID3 an mp3", "song.mp3", error), nullptr);
    EXPECT_NE(error.find("neither WAV"), std::string::npos);
}

std::string TestAudio(const char* name) {
    std::string error;
    auto bytes = dv::Paths::ReadFile(std::filesystem::path(DUSKVANE_TEST_DATA) / "audio" / name, &error);
    // A missing fixture is recorded as a failure and the caller goes on with an empty string;
    // ASSERT_TRUE cannot be used in a function that returns a value.
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

TEST(AudioClipOgg, DecodesAToneAndChainedStreamsOfTheSameFormat) {
    std::string error;
    auto one = AudioClip::Load(TestAudio("tone-mono.ogg"), "tone.ogg", error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->Channels(), 1);
    EXPECT_EQ(one->Frequency(), 8000);
    EXPECT_EQ(one->SampleFrames(), 400u);
    auto twice = AudioClip::Load(TestAudio("chained-mono-twice.ogg"), "twice.ogg", error);
    ASSERT_TRUE(twice) << error;
    // Both links of the chain are decoded into one clip: 400 frames and 400 more.
    EXPECT_EQ(twice->SampleFrames(), 800u);
}

// Damaged clips from a modded folder: each is refused with the file's name, never a crash or
// gigabytes taken.
TEST(AudioClipOgg, DamagedOrOddStreamsAreRefusedWithTheReason) {
    const std::string tone = TestAudio("tone-mono.ogg");
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        // A real clip's first 120 bytes with one byte of the setup header flipped: it asked the
        // old decoder for 2^64 bytes.
        {"a flipped setup byte", TestAudio("huge-codebook-120-bytes.ogg"), "not a readable OGG"},
        {"cut inside the headers", tone.substr(0, 200), "not a readable OGG"},
        {"a chained stream that turns stereo", TestAudio("chained-mono-then-stereo.ogg"), "change format"},
    };
    for (const auto& c : cases) {
        // The loop shares its checks between the cases, so the trace adds the case's name to a
        // failure message.
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(AudioClip::Load(c.bytes, "clip.ogg", error), nullptr);
        EXPECT_NE(error.find("clip.ogg"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AudioClipSynth, GivesASoftEdgedToneOfTheLengthAskedTheSameEveryTime) {
    auto tone = AudioClip::Synth(440, 0.25f, 8000);
    EXPECT_EQ(tone->Channels(), 1);
    // The length in frames is seconds times rate: 0.25 * 8000 = 2000.
    EXPECT_EQ(tone->SampleFrames(), 2000u);
    // A tone that starts at zero does not click when it begins.
    EXPECT_EQ(tone->Samples().front(), 0);
    int16_t peak = 0;
    for (int16_t s : tone->Samples())
        peak = std::max<int16_t>(peak, s);
    EXPECT_GT(peak, 10000);
    auto noise = AudioClip::Synth(0, 0.1f, 8000);
    // A second call must give equal samples, so nothing in the sound may depend on a seed or a
    // clock. The line after it rules out silence, which would pass this check too.
    EXPECT_EQ(noise->Samples(), AudioClip::Synth(0, 0.1f, 8000)->Samples());
    EXPECT_NE(noise->Samples(), std::vector<int16_t>(noise->Samples().size(), 0));
}

} // namespace
