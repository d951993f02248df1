// The engine's audio backend on an SDL audio device: the voices the audio system hands over are
// mixed on SDL's audio thread (resampled to the device rate, by gain, pan and pitch) and their
// play positions are read back every frame, so "is playing" ends when the sound really has.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceMixer.h"

#include <cstdint>
#include <mutex>
#include <string>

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

    int DeviceRate() const { return mixer_.Rate(); }
    /// Mixes `frames` stereo frames into `out` as the device callback does (tests drive it directly).
    void Mix(float* out, int frames);

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    std::mutex mutex_; ///< the device's thread mixes while the frame loop syncs
    VoiceMixer mixer_;
    uint32_t device_ = 0;
    std::string name_ = "SDL";
    bool ownsAudio_ = false;
};

} // namespace dv
