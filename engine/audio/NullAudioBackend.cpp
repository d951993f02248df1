/*
 * Moves each unpaused voice along its clip by the elapsed time scaled by its pitch.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace dv {

void NullAudioBackend::Advance(std::vector<AudioVoice>& voices, double seconds) {
    for (AudioVoice& v : voices) {
        if (v.paused || v.finished || !v.clip) continue;
        const double length = v.clip->Length();
        v.position += seconds * std::max(0.0f, v.pitch);
        if (v.position < length) continue;
        if (v.loop && length > 0) {
            // Keeps the overshoot: 5.5 s into a 2 s loop becomes 1.5 s.
            v.position = std::fmod(v.position, length);
        } else {
            v.position = length;
            v.finished = true;
        }
    }
}

} // namespace dv
