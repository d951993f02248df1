/*
 * Runs an effect's clock through three states. Update advances time_ only while Playing and, once
 * it reaches duration, wraps it or calls Stop. Play resumes a paused effect where it was, whereas
 * Stop, which OnDisable also calls, resets the time.
 */
#include "engine/animation/ParticleSystem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"

#include <cmath>

namespace dv {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& b) {
    b.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
}

void ParticleSystem::Play() {
    if (state_ == State::Playing) return;
    if (state_ == State::Stopped) time_ = 0;
    state_ = State::Playing;
}

void ParticleSystem::Stop() {
    state_ = State::Stopped;
    time_ = 0;
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        state_ = State::Stopped;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    time_ += useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (time_ < duration) return;
    if (loop && duration > 0) {
        // Keeps the overshoot: with a duration of 2, a time of 2.5 becomes 0.5.
        time_ = std::fmod(time_, duration);
    } else {
        Stop();
    }
}

} // namespace dv
