#include "world/SoundManager.h"

#include "engine/assets/ComponentRegistry.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Duskvane {

void SoundManager::Awake() {
    instance = this;
    if (auto* theme = sourceBackTheme.Get()) maxBackgroundThemeVolume = theme->volume;
    if (auto* effects = sourceBackgroundEffects.Get()) maxBackgroundEffectsVolume = effects->volume;
}

void SoundManager::BackroundPlayed(bool enabled) {
    StopRoutine(fading);
    fading = {};
    nowBackMusicFading = false;
    if (enabled) {
        if (auto* theme = sourceBackTheme.Get()) {
            theme->volume = maxBackgroundThemeVolume;
            theme->UnPause();
        }
        return;
    }
    fading = StartRoutine(FadeOut());
}

dv::Routine SoundManager::FadeOut() {
    nowBackMusicFading = true;
    float elapsed = 0;
    while (elapsed < backgroundEffectsFadingTime) {
        const float left = 1.0f - dv::Mathf::Clamp01(elapsed / backgroundEffectsFadingTime);
        if (auto* theme = sourceBackTheme.Get()) theme->volume = maxBackgroundThemeVolume * left;
        if (auto* effects = sourceBackgroundEffects.Get()) effects->volume = maxBackgroundEffectsVolume * left;
        co_await dv::WaitNextFrame();
        elapsed += dv::Time::UnscaledDeltaTime();
    }
    if (auto* theme = sourceBackTheme.Get()) {
        theme->volume = 0;
        theme->Pause();
    }
    if (auto* effects = sourceBackgroundEffects.Get()) effects->volume = 0;
    nowBackMusicFading = false;
}

DV_REGISTER_COMPONENT(SoundManager)

} // namespace Duskvane
