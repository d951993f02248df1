// The headless backend: silent, but voices run their course in real time, so is-playing ends when
// the clip would have.
#pragma once

#include "engine/audio/AudioBackend.h"

namespace dv {

class NullAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    void Advance(std::vector<AudioVoice>& voices, double seconds) override;
};

} // namespace dv
