// Where the player hears from (usually on the camera), plus the listener-wide volume and pause that
// apply to every source. With several enabled listeners the first one enabled is used.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"

namespace dv {

class AudioListener : public ComponentT<AudioListener> {
public:
    static float Volume(); ///< 0..1, multiplies every sound
    static void SetVolume(float volume);
    static bool Pause(); ///< true holds every source that does not ignore it
    static void SetPause(bool paused);

    static void Reflect(TypeBuilder<AudioListener>&) {}

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace dv
