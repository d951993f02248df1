/*
 * Turns WAV or OGG bytes, or a tone request, into interleaved 16-bit samples held by a shared
 * read-only clip. Find looks in its cache and on a miss goes through LoadFile to Load, which picks
 * LoadWav or LoadOgg by the first four bytes. LoadWav walks all chunks and then converts, while
 * LoadOgg appends blocks as they are decoded. A decoder reports failure as null plus an error
 * text, which Find logs. The cache is static and is emptied when the asset database's generation
 * changes.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace dv {

namespace {

constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;
// What one clip may take: the longest shipped clip (a music theme) is a few MB decoded.
constexpr size_t kMaxClipBytes = 128u << 20;
constexpr size_t kMaxOggBytes = 32u << 20;
constexpr int kMaxChannels = 8;
constexpr long kMaxRate = 192000;

uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Clamps before scaling, so 2.0 becomes 32767 and -1.0 becomes -32767, within the 16-bit range;
// NaN and infinity become silence.
int16_t ToSample16(float f) {
    if (!std::isfinite(f)) return 0;
    return int16_t(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
}

/// One sample of `bits` bits (integer PCM or float) as 16-bit.
int16_t ReadSample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return ToSample16(f);
        }
        double d;
        std::memcpy(&d, p, 8);
        return ToSample16(float(d));
    }
    switch (bits) {
    case 8:
        // Byte 128 is the middle and gives 0; 0 gives -32768 and 255 gives 32512.
        return int16_t((int(p[0]) - 128) << 8); // 8-bit WAV is unsigned
    case 16:
        return int16_t(U16(p));
    case 24:
        return int16_t(U16(p + 1)); // keep the top 16 bits
    default:
        return int16_t(U16(p + 2)); // 32
    }
}

} // namespace

// A channel count or rate below 1 is raised to 1, since SampleFrames and Length divide by them.
// Seven samples in stereo are cut to six, so the last frame is complete.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(std::max(1, channels)), frequency_(std::max(1, frequency)),
      samples_(std::move(samples)) {
    samples_.resize(samples_.size() - samples_.size() % size_t(channels_)); // whole frames only
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view bytes, std::string_view origin,
                                                 std::string& error) {
    if (bytes.substr(0, 4) == "RIFF") return LoadWav(bytes, origin, error);
    if (bytes.substr(0, 4) == "OggS") return LoadOgg(bytes, origin, error);
    error = std::string(origin) + ": neither WAV (RIFF) nor OGG data";
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(std::string_view bytes, std::string_view origin,
                                                    std::string& error) {
    const std::string where = std::string(origin) + ": ";
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // The size test must come first: substr throws when its start lies past the end of the data.
    if (size < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = where + "not a RIFF WAVE file";
        return nullptr;
    }
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const unsigned char* pcm = nullptr;
    size_t pcmSize = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const std::string_view id = bytes.substr(at, 4);
        size_t chunk = U32(data + at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within size, so this subtraction cannot wrap. Only a data
        // chunk may overrun; it is cut to the bytes present, and the loop then ends because at
        // reaches or passes size.
        if (chunk > size - body) {
            if (id != "data") {
                error = where + "chunk '" + std::string(id) + "' runs past the end of the file";
                return nullptr;
            }
            Log::Warning(where, "the sound data is cut short; playing what is there");
            chunk = size - body;
        }
        if (id == "fmt ") {
            if (chunk < 16) {
                error = where + "the format chunk is too short";
                return nullptr;
            }
            format = U16(data + body);
            channels = U16(data + body + 2);
            rate = U32(data + body + 4);
            blockAlign = U16(data + body + 12);
            bits = U16(data + body + 14);
            if (format == kFormatExtensible) {
                if (chunk < 40) {
                    error = where + "the extensible format chunk is too short";
                    return nullptr;
                }
                format = U16(data + body + 24); // the sub-format GUID starts with the plain format tag
            }
            haveFormat = true;
        } else if (id == "data") {
            // Only remembered here: converting waits until the chunks have been walked, so the
            // order of format and data does not matter. A later data chunk replaces an earlier
            // one.
            pcm = data + body;
            pcmSize = chunk;
        }
        at = body + chunk + (chunk & 1); // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = where + "no format chunk";
        return nullptr;
    }
    if (!pcm) {
        error = where + "no data chunk";
        return nullptr;
    }
    const bool isFloat = format == kFormatFloat;
    const bool bitsOk =
        isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if ((format != kFormatPcm && !isFloat) || !bitsOk) {
        error = where + "unsupported sample format " + std::to_string(format) + " with " +
                std::to_string(bits) + " bits (PCM 8/16/24/32 or float 32/64)";
        return nullptr;
    }
    // A block must hold one sample per channel, for example 6 bytes for 24-bit stereo. This keeps
    // the reads in the loop below inside their frame and, as channels and bits / 8 are at least 1
    // by then, rules out a division by zero.
    if (channels == 0 || rate == 0 || blockAlign < channels * (bits / 8)) {
        error = where + "bad format: " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz";
        return nullptr;
    }
    // Rounds down, so a torn last frame is dropped: 10 bytes at 4 per frame give 2 frames.
    const size_t frames = pcmSize / blockAlign;
    const int bytesPerSample = bits / 8;
    std::vector<int16_t> samples;
    samples.reserve(frames * channels);
    // Frames advance by blockAlign rather than by the packed sample size, which skips padding at
    // the end of a frame.
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples.push_back(ReadSample(pcm + f * blockAlign + size_t(c * bytesPerSample), bits, isFloat));
    return std::make_shared<AudioClip>(std::string(origin), channels, int(rate), std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::LoadOgg(std::string_view bytes, std::string_view origin,
                                                    std::string& error) {
    const std::string where = std::string(origin) + ": ";
    if (bytes.size() > kMaxOggBytes) {
        error = where + "an OGG file larger than " + std::to_string(kMaxOggBytes >> 20) + " MB";
        return nullptr;
    }
    // Read straight through from memory; without a seek callback the decoder never scans the file
    // for chained streams.
    struct Source {
        std::string_view bytes;
        size_t at = 0;
    } source{bytes};
    ov_callbacks callbacks{};
    // Follows fread: the result counts whole items, and 0 at the end of the bytes tells the
    // decoder that the stream is over. The position never passes the end, so the subtraction
    // cannot wrap.
    callbacks.read_func = [](void* out, size_t size, size_t count, void* user) -> size_t {
        auto* src = static_cast<Source*>(user);
        const size_t wanted = size * count;
        const size_t n = std::min(wanted, src->bytes.size() - src->at);
        std::memcpy(out, src->bytes.data() + src->at, n);
        src->at += n;
        return size == 0 ? 0 : n / size;
    };
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        error = where + "not a readable OGG Vorbis stream";
        return nullptr;
    }
    // Set up only after a successful open, so each return from here on clears the decoder. It is
    // destroyed before file and source, which it still needs.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > kMaxChannels || info->rate < 1 ||
        info->rate > kMaxRate) {
        error = where + "an OGG stream with an unsupported channel count or sample rate";
        return nullptr;
    }
    const int channels = info->channels;
    const long rate = info->rate;
    std::vector<int16_t> samples;
    char buffer[16384];
    int section = 0, firstSection = -1;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples. The result counts bytes, hence the
        // halving below: 4096 bytes are 2048 samples.
        const long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == 0) break;
        if (n == OV_HOLE) continue; // a gap in the pages: the decoder resynchronises
        if (n < 0) {
            error = where + "damaged OGG Vorbis data";
            return nullptr;
        }
        if (firstSection < 0) firstSection = section;
        if (section != firstSection) {
            const vorbis_info* next = ov_info(&file, section);
            if (!next || next->channels != channels || next->rate != rate) {
                error = where + "an OGG file whose streams change format part way";
                return nullptr;
            }
        }
        // Tested before the buffer grows, because a small compressed file can decode to far more
        // than its own size.
        if ((samples.size() + size_t(n) / 2) * sizeof(int16_t) > kMaxClipBytes) {
            error = where + "decodes to more than " + std::to_string(kMaxClipBytes >> 20) + " MB of sound";
            return nullptr;
        }
        const size_t old = samples.size();
        samples.resize(old + size_t(n) / 2);
        std::memcpy(samples.data() + old, buffer, size_t(n) / 2 * 2);
    }
    return std::make_shared<AudioClip>(std::string(origin), channels, int(rate), std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be opened";
        return nullptr;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The temporary string lives until Load returns, and the clip keeps its own decoded samples,
    // so no view outlives the bytes.
    return Load(bytes.str(), path.string(), error);
}

std::shared_ptr<const AudioClip> AudioClip::Find(std::string_view assetPath) {
    static uint64_t generation = 0;
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips; // null: missing or bad
    if (generation != AssetDatabase::Generation()) {
        generation = AssetDatabase::Generation();
        clips.clear();
    }
    if (auto it = clips.find(assetPath); it != clips.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    if (std::optional<std::filesystem::path> file = AssetDatabase::FindFile(assetPath, AssetKind::Sound)) {
        std::string error;
        clip = LoadFile(*file, error);
        if (!clip) Log::Error("sound ", error);
    }
    // Failures are stored as null too, so a bad file is decoded and logged once per generation,
    // not on every call.
    clips.emplace(std::string(assetPath), clip);
    return clip;
}

// Find returns null both for a missing asset and for one that failed to decode. The second lookup
// tells them apart, so a decoding failure is not also reported as missing.
std::shared_ptr<const AudioClip> AudioClip::Get(std::string_view assetPath) {
    std::shared_ptr<const AudioClip> clip = Find(assetPath);
    if (!clip && !AssetDatabase::FindFile(assetPath, AssetKind::Sound))
        Log::Error("sound '", assetPath, "' is missing");
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Synth(float toneHz, float seconds, int frequency) {
    frequency = std::clamp(frequency, 8000, 192000);
    const size_t frames = size_t(std::clamp(seconds, 0.0f, 60.0f) * float(frequency));
    // At 44100 Hz the fade is 441 frames. Half the clip is the upper limit, so that in a very
    // short one the fade-in and fade-out do not overlap.
    const size_t edge = std::min(frames / 2, size_t(frequency / 100)); // 10 ms fades against clicks
    std::vector<int16_t> samples(frames);
    uint32_t noise = 0x9E3779B9u;
    for (size_t i = 0; i < frames; ++i) {
        float v;
        if (toneHz > 0) {
            v = std::sin(2.0 * 3.14159265358979323846 * toneHz * double(i) / frequency);
        } else {
            // Xorshift never reaches zero from a non-zero seed, and the fixed seed gives the same
            // burst each time. The division maps the 32-bit value to about -1..1.
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            v = float(noise) / 2147483648.0f - 1.0f;
        }
        // With an edge of 441, frame 0 gets 0, frame 220 about 0.5 and frame 441 the full level;
        // the end mirrors this down to 0 on the last frame.
        float envelope = 1;
        if (edge > 0 && i < edge) envelope = float(i) / float(edge);
        if (edge > 0 && frames - 1 - i < edge)
            envelope = std::min(envelope, float(frames - 1 - i) / float(edge));
        samples[i] = ToSample16(0.5f * v * envelope);
    }
    std::ostringstream name;
    name << "synth:" << toneHz << "Hz/" << seconds << "s";
    return std::make_shared<AudioClip>(name.str(), 1, frequency, std::move(samples));
}

} // namespace dv
