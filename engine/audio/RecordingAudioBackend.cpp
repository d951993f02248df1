/*
 * Renders the elapsed time into a growing sample buffer, then reads the mixer's positions back.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cmath>

namespace dv {

void RecordingAudioBackend::Advance(std::vector<AudioVoice>& voices, double seconds) {
    // At 22050 Hz, 0.01 s is 220.5 frames: 220 are mixed and the half waits, so the sound keeps
    // pace.
    owed_ += seconds * mixer_.Rate();
    const int frames = int(std::floor(owed_));
    owed_ -= frames;
    if (frames > 0) {
        const size_t at = samples_.size();
        samples_.resize(at + size_t(frames) * 2);
        mixer_.Mix(samples_.data() + at, frames, &energyByClip_);
    }
    mixer_.Advance(voices, seconds);
}

size_t RecordingAudioBackend::ClippedSamples() const {
    size_t clipped = 0;
    for (const float s : samples_)
        if (std::fabs(s) >= 1.0f) ++clipped;
    return clipped;
}

} // namespace dv
