/*
 * Keeps a location's music and ambient effects going and answers freezes of the game. Awake
 * records the configured volumes and subscribes to the freeze event, then Start plays the scene's
 * theme and launches the Ambient loop. A freeze reaches BackroundPlayed, which stops a running
 * fade and then either restores the theme or starts FadeOut. Ambient and FadeOut both write the
 * volume of the effects source, so nowBackMusicFading and silenced decide when Ambient must keep
 * its hands off.
 */
#include "world/SoundManager.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"

namespace Duskvane {

namespace {
// Returns a pointer into the list, or null for an empty one, so it holds only while the list is
// unchanged. The upper bound is exclusive: three entries give index 0, 1 or 2.
const dv::SoundRef* RandomOf(const std::vector<dv::SoundRef>& refs) {
    if (refs.empty()) return nullptr;
    return &refs[size_t(dv::Random::Global().RangeExclusive(0, int(refs.size())))];
}
} // namespace

void SoundManager::Reflect(dv::TypeBuilder<SoundManager>& b) {
    b.Field("sourceBackTheme", &SoundManager::sourceBackTheme)
        .Field("villageTheme", &SoundManager::villageTheme)
        .Field("forestTheme", &SoundManager::forestTheme)
        .Field("swampTheme", &SoundManager::swampTheme)
        .Field("caveTheme", &SoundManager::caveTheme)
        .Field("sawmillTheme", &SoundManager::sawmillTheme)
        .Field("backSFX", &SoundManager::backSFX)
        .Field("sourceBackgroundEffects", &SoundManager::sourceBackgroundEffects)
        .Field("hitEffects", &SoundManager::hitEffects)
        .Field("medicineClip", &SoundManager::medicineClip);
}

void SoundManager::Awake() {
    GameManager::OnFreezeGameChanged.Add(this, &SoundManager::FreezeGameChanged);
    // Read here, before any fade touches the sources, since these are the levels fades start from
    // and return to. Without a source the default of 1 stays.
    if (auto* theme = sourceBackTheme.Get()) maxBackgroundThemeVolume = theme->volume;
    if (auto* effects = sourceBackgroundEffects.Get()) maxBackgroundEffectsVolume = effects->volume;
}

// Names must match exactly. A known scene yields a non-null pointer even when its theme was left
// unassigned, so callers also have to test Empty().
const dv::SoundRef* SoundManager::ThemeForScene(const std::string& sceneName) const {
    if (sceneName == "l1_vilage") return &villageTheme;
    if (sceneName == "l2_forest") return &forestTheme;
    if (sceneName == "l3_swamp") return &swampTheme;
    if (sceneName == "l4_sawmill") return &sawmillTheme;
    if (sceneName == "l5_cave") return &caveTheme;
    return nullptr;
}

void SoundManager::Start() {
    if (auto* theme = sourceBackTheme.Get()) {
        if (const dv::SoundRef* ref = ThemeForScene(dv::SceneManager::ActiveSceneName());
            ref && !ref->Empty()) {
            theme->clip = dv::AudioClip::Get(ref->Path());
            theme->loop = true;
            theme->Play();
        }
    }
    // Ambient would end at its first empty pick anyway, so without clips it isn't started.
    if (!backSFX.empty()) StartRoutine(Ambient());
}

dv::Routine SoundManager::Ambient() {
    while (true) {
        co_await dv::WaitForSeconds(
            dv::Random::Global().Range(intervalBetweenBackEffectsMin, intervalBetweenBackEffectsMax));
        // Fetched again after every wait, because the source may have gone while the routine was
        // suspended. A missing source ends the loop for good, as only Start launches it.
        auto* effects = sourceBackgroundEffects.Get();
        const dv::SoundRef* ref = RandomOf(backSFX);
        if (!effects || !ref) co_return;
        effects->clip = dv::AudioClip::Get(ref->Path());
        // The effect starts silent and is raised below; during a fade-out the volume belongs to
        // FadeOut.
        if (!nowBackMusicFading) effects->volume = 0;
        effects->Play();
        for (float elapsed = 0; elapsed < backgroundEffectsFadingTime; elapsed += dv::Time::DeltaTime()) {
            // A freeze owns the volume from its fade-out until the game runs again; a fade-in
            // stalled by the frozen clock must not bring the effect back meanwhile.
            if (!nowBackMusicFading && !silenced) {
                // With a full volume of 0.8, 0.1 s into the 0.5 s fade gives 0.8 * 0.2 = 0.16.
                effects->volume = maxBackgroundEffectsVolume * (elapsed / backgroundEffectsFadingTime);
            }
            co_await dv::WaitNextFrame();
            effects = sourceBackgroundEffects.Get();
            if (!effects) co_return;
        }
        // The last pass of the loop ends short of the full fading time, so the exact level is set
        // here.
        if (!nowBackMusicFading && !silenced) effects->volume = maxBackgroundEffectsVolume;
        // Polls twice a second until the clip is over; a paused source counts as unfinished. Only
        // then does the next random interval begin, so effects never overlap on this source.
        while (true) {
            co_await dv::WaitForSeconds(0.5);
            effects = sourceBackgroundEffects.Get();
            if (!effects) co_return;
            if (!effects->IsPlaying() && !effects->IsPaused()) break;
        }
    }
}

void SoundManager::FreezeGameChanged(bool freeze) {
    BackroundPlayed(!freeze);
}

void SoundManager::BackroundPlayed(bool enabled) {
    // A fade left running would go on lowering the volume after the theme is restored. A stopped
    // routine doesn't reach its own last line, so the flag is cleared here by hand.
    StopRoutine(fading);
    fading = {};
    nowBackMusicFading = false;
    // Set before the fade starts and kept after it ends, which holds Ambient's fade-in back for
    // the rest of the freeze.
    silenced = !enabled;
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
        // At 0.2 s of 0.5 s this is 1 - 0.4 = 0.6, so a theme configured at 0.5 plays at 0.3.
        const float left = 1.0f - dv::Mathf::Clamp01(elapsed / backgroundEffectsFadingTime);
        if (auto* theme = sourceBackTheme.Get()) theme->volume = maxBackgroundThemeVolume * left;
        if (auto* effects = sourceBackgroundEffects.Get())
            effects->volume = maxBackgroundEffectsVolume * left;
        co_await dv::WaitNextFrame();
        // Unscaled time moves on even when the game clock stands still; scaled time would leave
        // the fade stuck during a freeze.
        elapsed += dv::Time::UnscaledDeltaTime();
    }
    // The loop's last write can be above zero, so silence is set explicitly before the theme is
    // paused. Pausing keeps its position for UnPause.
    if (auto* theme = sourceBackTheme.Get()) {
        theme->volume = 0;
        theme->Pause();
    }
    if (auto* effects = sourceBackgroundEffects.Get()) effects->volume = 0;
    nowBackMusicFading = false;
}

void SoundManager::PlayRandomHitEffect() {
    const dv::SoundRef* ref = RandomOf(hitEffects);
    if (!ref) return;
    if (auto* audio = AudioManager::Instance()) audio->PlaySFXClip(dv::AudioClip::Get(ref->Path()));
}

void SoundManager::PlayMedicineClip() {
    if (medicineClip.Empty()) return;
    if (auto* audio = AudioManager::Instance()) audio->PlayUIClip(dv::AudioClip::Get(medicineClip.Path()));
}

} // namespace Duskvane
