// A headless backend that really mixes: every frame it renders the time that passed into a
// buffer, so a test can hear what a game without a sound card would have played (which clips,
// how loud, whether anything clipped).
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceMixer.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace dv {

class RecordingAudioBackend : public AudioBackend {
public:
    explicit RecordingAudioBackend(int rate = 22050) : mixer_(rate) {}

    const char* Name() const override { return "recording"; }
    void Advance(std::vector<AudioVoice>& voices, double seconds) override;
    void Sync(const std::vector<AudioVoice>& voices) override { mixer_.Sync(voices); }

    int Rate() const { return mixer_.Rate(); }
    const std::vector<float>& Samples() const { return samples_; } ///< interleaved stereo
    /// Energy (sum of squared output samples) each clip put into the mix, by clip name.
    const std::unordered_map<std::string, double>& EnergyByClip() const { return energyByClip_; }
    /// Output samples at full scale, where the mix was clamped.
    size_t ClippedSamples() const;

private:
    VoiceMixer mixer_;
    std::vector<float> samples_;
    std::unordered_map<std::string, double> energyByClip_;
    double owed_ = 0; ///< a fraction of a frame carried to the next call
};

} // namespace dv
