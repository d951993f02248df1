// The location's background sound: its theme, ambient effects every few seconds, faded out while
// the game is frozen; and the hit and medicine sounds played on the shared sources.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"

#include <string>
#include <vector>

namespace Duskvane {

class SoundManager : public dv::ComponentT<SoundManager, MyBehaviour> {
public:
    static constexpr float intervalBetweenBackEffectsMin = 3; ///< seconds of silence before an effect
    static constexpr float intervalBetweenBackEffectsMax = 10;
    static constexpr float backgroundEffectsFadingTime = 0.5f; ///< seconds of every fade

    static SoundManager* Instance() { return dv::Managers::Get<SoundManager>(); }

    /// Enabled: the theme gets its configured volume back and resumes. Disabled: theme and effects fade
    /// to silence over 0.5 s of real time (so it also runs while frozen), then the theme pauses.
    /// Either way a fade under way stops first.
    void BackroundPlayed(bool enabled);
    /// The background stops while the game is frozen and resumes after.
    void FreezeGameChanged(bool freeze);
    void PlayRandomHitEffect(); ///< once on the shared effect source
    void PlayMedicineClip();    ///< once on the shared interface source

    /// The theme of a location scene; empty for any other scene.
    const dv::SoundRef* ThemeForScene(const std::string& sceneName) const;

    void Awake() override;
    void Start() override;
    static void Reflect(dv::TypeBuilder<SoundManager>& b);

    // Scene data.
    dv::Handle<dv::AudioSource> sourceBackTheme;
    dv::SoundRef villageTheme, forestTheme, swampTheme, caveTheme, sawmillTheme;
    std::vector<dv::SoundRef> backSFX;
    dv::Handle<dv::AudioSource> sourceBackgroundEffects;
    std::vector<dv::SoundRef> hitEffects;
    dv::SoundRef medicineClip;

    float maxBackgroundThemeVolume = 1;   ///< the theme source's volume as configured, taken when created
    float maxBackgroundEffectsVolume = 1; ///< the same for the effects source
    bool nowBackMusicFading = false;
    bool silenced = false; ///< faded out for a freeze and not yet played again

private:
    dv::Routine FadeOut();
    dv::Routine Ambient();

    dv::RoutineHandle fading;
};

} // namespace Duskvane
