// Applies the sound setting to the game's mixer and plays interface and effect clips.
// One setting switches all game sound; the ending mutes music and effects but keeps its own group.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Managers.h"

#include <memory>

namespace Duskvane {

class AudioManager : public MyBehaviour {
public:
    static constexpr const char* musicVolumeParameter = "musicVolume";
    static constexpr const char* sfxVolumeParameter = "sfxVolume";
    static constexpr const char* endGameVolumeParameter = "endGameVolume";

    static AudioManager* Instance() { return dv::Managers::Get<AudioManager>(); }

    float MusicVolume() const;
    void SetMusicVolume(float dB); ///< clamped to -80..0
    float SFXVolume() const;
    void SetSFXVolume(float dB);
    float EndGameVolume() const;
    void SetEndGameVolume(float dB);

    void PlayUIClip(std::shared_ptr<const dv::AudioClip> clip); ///< once, overlapping what plays
    void PlaySFXClip(std::shared_ptr<const dv::AudioClip> clip);
    /// All three volumes to 0 dB when sound is on, -80 dB when off.
    void UpdateAllSoundsAviable();
    void SetMutingForEnding(bool muting);

    void Start() override;

    // Scene data.
    dv::Handle<dv::AudioSource> uiSource;
    dv::Handle<dv::AudioSource> sfxSource;
    bool audioEnabledBeforeMutingForEnding = true;

    static void Reflect(dv::TypeBuilder<AudioManager>& b);

private:
    float Get(const char* parameter) const;
    void Set(const char* parameter, float dB);
};

} // namespace Duskvane
