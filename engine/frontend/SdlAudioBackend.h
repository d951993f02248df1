// The engine's audio backend on an SDL audio device: the voices the audio system hands over are
// mixed on SDL's audio thread (resampled to the device rate, by gain, pan and pitch) and their
// play positions are read back every frame, so "is playing" ends when the sound really has.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dv {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    /// Opens the default output device (SDL_AUDIODRIVER picks the driver, "dummy" where there is
    /// no sound card). False with a reason when there is none.
    bool Open(std::string& error);
    const char* Name() const override { return name_.c_str(); }
    void Advance(std::vector<AudioVoice>& voices, double seconds) override;
    void Sync(const std::vector<AudioVoice>& voices) override;

    int DeviceRate() const { return rate_; }
    /// Mixes `frames` stereo frames into `out` as the device callback does (tests drive it directly).
    void Mix(float* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double frame = 0;  ///< position in clip sample frames
        double reported = 0; ///< position last handed back to the engine, in seconds
        float gain = 1, pan = 0, pitch = 1;
        bool loop = false, paused = false, finished = false;
    };
    static void Callback(void* self, uint8_t* stream, int bytes);

    std::mutex mutex_;
    std::unordered_map<uint32_t, Voice> voices_;
    uint32_t device_ = 0;
    int rate_ = 48000;
    std::string name_ = "SDL";
    bool ownsAudio_ = false;
};

} // namespace dv
