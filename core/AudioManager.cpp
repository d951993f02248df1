/*
 * Drives three volume parameters of the main mixer and plays one-shot clips through two audio
 * sources. The volumes live in the mixer, with no copy kept here. Start and UpdateAllSoundsAviable
 * set all three from GameSettings, while SetMutingForEnding touches just music and effects.
 */
#include "core/AudioManager.h"

#include "core/GameSettings.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace Duskvane {

namespace {
// Decibels: 0 leaves the level unchanged, and -80 is the bottom of the range, used as silence.
constexpr float kOn = 0.0f;
constexpr float kOff = -80.0f;
} // namespace

void AudioManager::Reflect(dv::TypeBuilder<AudioManager>& b) {
    b.Field("uiSource", &AudioManager::uiSource).Field("sfxSource", &AudioManager::sfxSource);
}

void AudioManager::Start() {
    UpdateAllSoundsAviable();
}

float AudioManager::Get(const char* parameter) const {
    // The answer if GetFloat leaves dB unwritten.
    float dB = kOn;
    dv::AudioSystem::Of(dv::Engine::Current()).MainMixer()->GetFloat(parameter, dB);
    return dB;
}

void AudioManager::Set(const char* parameter, float dB) {
    dv::AudioSystem::Of(dv::Engine::Current()).MainMixer()->SetFloat(parameter, dB); // the mixer clamps
}

float AudioManager::MusicVolume() const {
    return Get(musicVolumeParameter);
}
void AudioManager::SetMusicVolume(float dB) {
    Set(musicVolumeParameter, dB);
}
float AudioManager::SFXVolume() const {
    return Get(sfxVolumeParameter);
}
void AudioManager::SetSFXVolume(float dB) {
    Set(sfxVolumeParameter, dB);
}
float AudioManager::EndGameVolume() const {
    return Get(endGameVolumeParameter);
}
void AudioManager::SetEndGameVolume(float dB) {
    Set(endGameVolumeParameter, dB);
}

void AudioManager::PlayUIClip(std::shared_ptr<const dv::AudioClip> clip) {
    // An unset source or a null clip makes this do nothing.
    if (auto* s = uiSource.Get(); s && clip) s->PlayOneShot(std::move(clip));
}

void AudioManager::PlaySFXClip(std::shared_ptr<const dv::AudioClip> clip) {
    if (auto* s = sfxSource.Get(); s && clip) s->PlayOneShot(std::move(clip));
}

void AudioManager::UpdateAllSoundsAviable() {
    const float dB = GameSettings::MusicEnabled() ? kOn : kOff;
    SetMusicVolume(dB);
    SetSFXVolume(dB);
    SetEndGameVolume(dB);
}

void AudioManager::SetMutingForEnding(bool muting) {
    if (muting) {
        // Read from the setting, not the mixer, so muting twice still remembers whether sound was
        // on.
        audioEnabledBeforeMutingForEnding = GameSettings::MusicEnabled();
        SetMusicVolume(kOff);
        SetSFXVolume(kOff);
        return;
    }
    // The remembered state decides, so a game that had its sound off stays silent after the
    // ending.
    const float dB = audioEnabledBeforeMutingForEnding ? kOn : kOff;
    SetMusicVolume(dB);
    SetSFXVolume(dB);
}

} // namespace Duskvane
