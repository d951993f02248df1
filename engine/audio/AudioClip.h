// Decoded sound: interleaved 16-bit samples with their channel count and rate. Loaded from WAV
// (PCM 8/16/24/32-bit, float) or OGG Vorbis, or synthesised when the game has no recording.
// Clips are shared read-only between sources.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);

    /// WAV or OGG, told apart by content; `origin` names the clip and appears in errors.
    /// Returns null with `error` set when the data cannot be decoded.
    static std::shared_ptr<const AudioClip> Load(std::string_view bytes, std::string_view origin,
                                                 std::string& error);
    static std::shared_ptr<const AudioClip> LoadWav(std::string_view bytes, std::string_view origin,
                                                    std::string& error);
    static std::shared_ptr<const AudioClip> LoadOgg(std::string_view bytes, std::string_view origin,
                                                    std::string& error);
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& path, std::string& error);
    /// The sound asset at `assetPath` (".wav", then ".ogg"), decoded once and shared. Null when it
    /// is missing (silently) or cannot be decoded (logged).
    static std::shared_ptr<const AudioClip> Find(std::string_view assetPath);
    /// Find, but a missing asset is logged as an error naming the path.
    static std::shared_ptr<const AudioClip> Get(std::string_view assetPath);
    /// A short mono tone at `toneHz` with soft edges; `toneHz` <= 0 gives a noise burst (the same
    /// every run). Stands in for sounds the game has no recording of.
    static std::shared_ptr<const AudioClip> Synth(float toneHz, float seconds, int frequency = 44100);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; } ///< sample frames per second
    size_t SampleFrames() const { return samples_.size() / size_t(channels_); }
    float Length() const { return float(double(SampleFrames()) / frequency_); } ///< seconds
    const std::vector<int16_t>& Samples() const { return samples_; }            ///< interleaved

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<int16_t> samples_;
};

} // namespace dv
