// Where sound goes: the AudioSystem keeps the voices (what plays, where, how loud) and the backend
// makes them heard and reports how far they got. The null backend (headless) only moves play
// positions on with time; the SDL backend of the desktop front end mixes them to the device.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dv {

/// One playing sound as the backend sees it.
struct AudioVoice {
    uint32_t id = 0; ///< unique for the run, never reused
    std::shared_ptr<const AudioClip> clip;
    double position = 0; ///< seconds into the clip
    float gain = 1;      ///< volume x mute x mixer groups x listener x distance
    float pan = 0;       ///< -1 left .. 1 right
    float pitch = 1;     ///< playback rate
    bool loop = false;
    bool paused = false;
    bool finished = false; ///< set by the backend when a non-looping voice ran out
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    /// Called once per frame, first thing: move every voice that is not paused on by `seconds` of
    /// real time (or to where the device really is) and mark the ones that ran out as finished.
    virtual void Advance(std::vector<AudioVoice>& voices, double seconds) = 0;
    /// Called at the end of every frame with the voices as they stand: new ones start, missing ones
    /// stop, gains and pauses apply.
    virtual void Sync(const std::vector<AudioVoice>& /*voices*/) {}
};

} // namespace dv
