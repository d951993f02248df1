// The location's background sound: the theme and the ambient effects, faded out while the game is
// frozen. Only the freeze side so far (BackroundPlayed); the themes per location, the ambient routine and
// the hit and medicine sounds come with the sound issue.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Duskvane {

class SoundManager : public dv::Component {
public:
    static constexpr float backgroundEffectsFadingTime = 0.5f; ///< seconds of every fade

    static SoundManager* Instance() { return instance.Get(); }

    /// Enabled: the theme gets its configured volume back and resumes. Disabled: theme and effects fade
    /// to silence over 0.5 s of real time (so it also runs while frozen), then the theme pauses.
    /// Either way a fade under way stops first.
    void BackroundPlayed(bool enabled);

    void Awake() override;
    static void Reflect(dv::TypeBuilder<SoundManager>& b) {
        b.Field("sourceBackTheme", &SoundManager::sourceBackTheme)
            .Field("sourceBackgroundEffects", &SoundManager::sourceBackgroundEffects);
    }

    // Scene data.
    dv::Handle<dv::AudioSource> sourceBackTheme;
    dv::Handle<dv::AudioSource> sourceBackgroundEffects;

    float maxBackgroundThemeVolume = 1;   ///< the theme source's volume as configured, taken when created
    float maxBackgroundEffectsVolume = 1; ///< the same for the effects source
    bool nowBackMusicFading = false;

private:
    dv::Routine FadeOut();

    dv::RoutineHandle fading;
    static inline dv::Handle<SoundManager> instance;
};

} // namespace Duskvane
