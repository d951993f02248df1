// Mixes the engine's voices into stereo float frames: resampled to the output rate, by gain, pan
// and pitch, with play positions read back for the engine. The SDL backend runs it on the device's
// thread; the recording backend runs it on the frame loop so that tests can hear a headless game.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dv {

class VoiceMixer {
public:
    explicit VoiceMixer(int rate = 48000) : rate_(rate) {}

    int Rate() const { return rate_; }
    void SetRate(int rate) { rate_ = rate; }

    /// Takes the voices as the engine has them: new ones start, missing ones stop, seeks follow.
    void Sync(const std::vector<AudioVoice>& voices);
    /// Writes each engine voice's position back; voices not mixed yet move on by `seconds`.
    void Advance(std::vector<AudioVoice>& voices, double seconds);
    /// Mixes `frames` stereo frames into `out` (overwriting it), clamped to -1..1. When `perClip`
    /// is given, adds each clip's own energy (sum of squared samples it put in) under its name.
    void Mix(float* out, int frames, std::unordered_map<std::string, double>* perClip = nullptr);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double frame = 0;    ///< position in clip sample frames
        double reported = 0; ///< position last handed back to the engine, in seconds
        float gain = 1, pan = 0, pitch = 1;
        bool loop = false, paused = false, finished = false;
    };

    std::unordered_map<uint32_t, Voice> voices_;
    int rate_;
};

} // namespace dv
