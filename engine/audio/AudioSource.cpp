/*
 * Turns calls on a source into voices that the AudioSystem holds; the source itself keeps its
 * settings, the pause flag and which warnings it has logged. Awake finds the clip and the mixer
 * group, so that OnEnable has something to play, and OnDisable takes the source's voices away.
 * Starting a sound makes the audio system if need be, while stops and queries leave it unmade when
 * nothing has played.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace dv {

void AudioSource::Reflect(TypeBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clipAsset)
        .Field("output", &AudioSource::output)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance);
}

namespace {
/// The audio of the current engine if anything ever played there; queries and stops need no more.
AudioSystem* Playing() {
    return Engine::HasCurrent() ? Engine::Current().FindSystem<AudioSystem>() : nullptr;
}

// Bits of warned_, so each new kind needs its own power of two.
enum Warning : unsigned { kNoClip = 1, kInactive = 2, kNoOneShotClip = 4 };
} // namespace

void AudioSource::WarnOnce(int what, const char* message) {
    if (warned_ & unsigned(what)) return;
    warned_ |= unsigned(what);
    Log::Warning("AudioSource on '", IsAwake() ? Name() : std::string("(not in a scene)"), "': ", message);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return WarnOnce(kInactive, "cannot play while disabled or inactive");
    if (!clip) return WarnOnce(kNoClip, "Play without a clip");
    AudioSystem& audio = AudioSystem::Of(Engine::Current());
    // Only the old main clip goes; one-shots ring on. The pause flag must be cleared before Start,
    // which copies it into the new voice.
    audio.StopMain(*this);
    paused_ = false;
    audio.Start(*this, clip, false, 1);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) return WarnOnce(kInactive, "cannot play while disabled or inactive");
    if (!oneShot) return WarnOnce(kNoOneShotClip, "PlayOneShot without a clip");
    // A paused source stays paused here, so the one-shot is held at its beginning until the flag
    // is cleared.
    AudioSystem::Of(Engine::Current()).Start(*this, std::move(oneShot), true, std::max(0.0f, volumeScale));
}

void AudioSource::Stop() {
    paused_ = false;
    if (AudioSystem* audio = Playing()) audio->StopAll(*this);
}

// Applied at once, so a pause holds the sound from this frame on.
void AudioSource::Pause() {
    paused_ = true;
    if (AudioSystem* audio = Playing()) audio->Refresh(*this);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (AudioSystem* audio = Playing()) audio->Refresh(*this);
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* audio = Playing();
    // Stays true under a listener pause, which holds voices without touching paused_.
    return !paused_ && audio && audio->IsPlaying(*this);
}

float AudioSource::PlaybackTime() const {
    const AudioSystem* audio = Playing();
    const AudioVoice* v = audio ? audio->MainVoice(*this) : nullptr;
    return v ? float(v->position) : 0.0f;
}

void AudioSource::SetPlaybackTime(float seconds) {
    AudioSystem* audio = Playing();
    // Without a main voice the call does nothing: the time is not kept for the next Play.
    if (AudioVoice* v = audio ? audio->MainVoice(*this) : nullptr)
        v->position = std::clamp(double(seconds), 0.0, double(v->clip->Length()));
}

void AudioSource::Awake() {
    if (!clip && !clipAsset.Empty()) clip = AudioClip::Get(clipAsset.Path());
    if (!outputAudioMixerGroup && !output.empty()) {
        outputAudioMixerGroup = AudioSystem::Of(Engine::Current()).MainMixer()->FindGroup(output);
        if (!outputAudioMixerGroup)
            Log::Warning("AudioSource on '", Name(), "': the main mixer has no group '", output, "'");
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // The system's owner entries point at this source, so they must be gone before it can be
    // destroyed.
    Stop();
}

} // namespace dv
