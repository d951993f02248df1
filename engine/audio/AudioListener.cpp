/*
 * Keeps the listener-wide volume and pause in the current engine's AudioSystem, not in the
 * component. With no engine the getters give full volume and no pause, and the setters do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace dv {

float AudioListener::Volume() {
    return Engine::HasCurrent() ? AudioSystem::Of(Engine::Current()).listenerVolume : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    // NaN and infinity become 0, so they never reach the stored factor; finite values are held to
    // 0..1, so 1.5 becomes 1.
    if (Engine::HasCurrent())
        AudioSystem::Of(Engine::Current()).listenerVolume =
            std::isfinite(volume) ? Mathf::Clamp01(volume) : 0.0f;
}

bool AudioListener::Pause() {
    return Engine::HasCurrent() && AudioSystem::Of(Engine::Current()).listenerPause;
}

void AudioListener::SetPause(bool paused) {
    if (!Engine::HasCurrent()) return;
    AudioSystem& audio = AudioSystem::Of(Engine::Current());
    audio.listenerPause = paused;
    audio.RefreshAll(); // held from this frame on, as a source's own pause
}

void AudioListener::OnEnable() {
    AudioSystem::Of(Engine::Current()).AddListener(*this);
}

void AudioListener::OnDisable() {
    AudioSystem::Of(Engine::Current()).RemoveListener(*this);
}

} // namespace dv
