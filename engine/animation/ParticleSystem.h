// A particle effect as state: playing, paused or stopped, and how long it has run. A one-shot
// effect stops by itself after its duration; a looping one plays until stopped. The front end
// draws the particles as it can.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"

namespace dv {

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    float duration = 1; ///< seconds of one cycle
    bool loop = false;
    bool playOnAwake = true; ///< plays whenever the object becomes active
    bool useUnscaledTime = false;

    static void Reflect(TypeBuilder<ParticleSystem>& b);

    void Play(); ///< from the start, unless already playing
    void Stop(); ///< stops and clears
    void Pause();
    void Clear() { time_ = 0; }
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    float PlaybackTime() const { return time_; } ///< seconds into the current cycle

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    State state_ = State::Stopped;
    float time_ = 0;
};

} // namespace dv
