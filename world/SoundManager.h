// The location's background sound: the theme and the ambient effects, faded out while the game is
// frozen. Only the freeze side so far (BackroundPlayed); the themes per location, the ambient routine and
// the hit and medicine sounds come with the sound issue.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Duskvane {

class SoundManager : public dv::ComponentT<SoundManager> {
public:
    static constexpr float backgroundEffectsFadingTime = 0.5f; ///< seconds of every fade

    static SoundManager* Instance() { return instance.Get(); }

    /// Enabled: the theme gets its configured volume back and resumes. Disabled: theme and effects fade
    /// to silence over 0.5 s of real time (so it also runs while frozen), then the theme pauses.
    /// Either way a fade under way stops first.
    void BackroundPlayed(bool enabled);

    void Awake() override;
    const char* TypeName() const override { return "SoundManager"; }

    // Scene data.
    dv::Handle<dv::AudioSource> sourceBackTheme;
    dv::Handle<dv::AudioSource> sourceBackgroundEffects;

    float maxBackgroundThemeVolume = 1;   ///< the theme source's volume as configured, taken when created
    float maxBackgroundEffectsVolume = 1; ///< the same for the effects source
    bool nowBackMusicFading = false;

    void RemapReferences(const dv::HandleRemap& remap) override {
        sourceBackTheme = remap.Map(sourceBackTheme);
        sourceBackgroundEffects = remap.Map(sourceBackgroundEffects);
    }

private:
    dv::Routine FadeOut();

    dv::RoutineHandle fading;
    static inline dv::Handle<SoundManager> instance;
};

} // namespace Duskvane
