/*
 * Holds a voice for each sound and, at the same index of a second list, the source it came from
 * and how it was started. Starting appends to both lists and Remove shrinks both in step, so an
 * index fits either one. Sources call in during the frame; BeginFrame has the backend move the
 * positions and then drops what finished, and EndFrame works out the settings again before the
 * backend gets them.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OnDemandSystem.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace dv {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem& AudioSystem::Of(Engine& engine) {
    return OnDemandSystem<AudioSystem>(engine);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

const std::shared_ptr<AudioMixer>& AudioSystem::MainMixer() {
    // A missing or unreadable asset is cached as a plain mixer too, so callers get a non-null
    // mixer and the message is logged once.
    if (mainMixer_) return mainMixer_;
    constexpr const char* kAsset = "Audio/MainMixer";
    if (std::optional<std::string> text = AssetDatabase::FindText(kAsset)) {
        std::string error;
        mainMixer_ = AudioMixer::Parse(*text, std::string(kAsset) + ".xml", error);
        if (!mainMixer_) Log::Error("audio mixer ", error);
    } else {
        Log::Warning("audio mixer '", kAsset, "' is missing: sources play straight to the output");
    }
    if (!mainMixer_) mainMixer_ = std::make_shared<AudioMixer>("Mixer");
    return mainMixer_;
}

void AudioSystem::SetMainMixer(std::shared_ptr<AudioMixer> mixer) {
    // Null makes the next MainMixer call read the asset again; groups that sources already hold
    // stay as they are.
    mainMixer_ = std::move(mixer);
}

// Closes the gaps in one pass and keeps the order: with voice 1 of 0, 1, 2 removed, voice 2 moves
// to index 1. Pointers from MainVoice do not outlive it.
template <class Pred> void AudioSystem::Remove(Pred pred) {
    size_t w = 0;
    for (size_t r = 0; r < voices_.size(); ++r) {
        if (pred(voices_[r], owners_[r])) continue;
        if (w != r) {
            voices_[w] = std::move(voices_[r]);
            owners_[w] = owners_[r];
        }
        ++w;
    }
    voices_.resize(w);
    owners_.resize(w);
}

void AudioSystem::Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                        float volumeScale) {
    AudioVoice v;
    // A fresh id for each start makes VoiceMixer begin at the new voice's position instead of
    // carrying on with the replaced one.
    v.id = nextId_++;
    v.clip = std::move(clip);
    voices_.push_back(std::move(v));
    owners_.push_back(Owner{&source, oneShot, volumeScale});
    Refresh(voices_.back(), owners_.back());
}

void AudioSystem::StopMain(const AudioSource& source) {
    Remove([&](const AudioVoice&, const Owner& o) { return o.source == &source && !o.oneShot; });
}

void AudioSystem::StopAll(const AudioSource& source) {
    Remove([&](const AudioVoice&, const Owner& o) { return o.source == &source; });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (owners_[i].source == &source && !voices_[i].finished) return true;
    return false;
}

AudioVoice* AudioSystem::MainVoice(const AudioSource& source) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (owners_[i].source == &source && !owners_[i].oneShot) return &voices_[i];
    return nullptr;
}

const AudioVoice* AudioSystem::MainVoice(const AudioSource& source) const {
    return const_cast<AudioSystem*>(this)->MainVoice(source);
}

void AudioSystem::Refresh(const AudioSource& source) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (owners_[i].source == &source) Refresh(voices_[i], owners_[i]);
}

void AudioSystem::AddListener(AudioListener& listener) {
    // A listener is kept once, and the earliest one still listed is the active one.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

void AudioSystem::Refresh(AudioVoice& voice, const Owner& owner) const {
    const AudioSource& s = *owner.source;
    // The clamp comes before the scale, so a loud one-shot may pass 1: volume 0.5 at scale 3 gives
    // 1.5. A volume that is not finite counts as silence.
    float gain = Mathf::Clamp01(std::isfinite(s.volume) ? s.volume : 0.0f) * owner.volumeScale;
    if (s.mute) gain = 0;
    if (s.outputAudioMixerGroup) gain *= s.outputAudioMixerGroup->EffectiveGain();
    gain *= listenerVolume;
    float pan = 0;
    const float blend = Mathf::Clamp01(s.spatialBlend);
    if (blend > 0)
        if (const AudioListener* l = ActiveListener()) {
            // Logarithmic roll-off: full volume up to minDistance, then min/d, flat beyond maxDistance.
            const Vector3 to = s.GetTransform().Position() - l->GetTransform().Position();
            const float d = std::min(to.Magnitude(), std::max(s.maxDistance, s.minDistance));
            // With minDistance 1, a source 4 away gets 1/4; at blend 0.5 the Lerp makes that
            // 0.625.
            const float rolloff = d <= s.minDistance || d <= 0 ? 1.0f : std::max(0.0f, s.minDistance) / d;
            gain *= Mathf::Lerp(1.0f, rolloff, blend);
            const float m = to.Magnitude();
            // On top of the listener there is no direction to divide out, so the sound stays
            // centred.
            if (m > 1e-4f) pan = blend * Vector3::Dot(to / m, l->GetTransform().Right());
        }
    voice.gain = gain;
    voice.pan = pan;
    voice.pitch = std::isfinite(s.pitch) ? s.pitch : 1.0f;
    voice.loop = !owner.oneShot && s.loop;
    voice.paused = s.paused_ || (listenerPause && !s.ignoreListenerPause);
}

void AudioSystem::BeginFrame() {
    // Called without voices too: a recording backend hears the silence pass.
    backend_->Advance(voices_, Time::UnscaledDeltaTime());
    Remove([](const AudioVoice& v, const Owner&) { return v.finished; });
}

void AudioSystem::RefreshAll() {
    for (size_t i = 0; i < voices_.size(); ++i)
        Refresh(voices_[i], owners_[i]);
}

void AudioSystem::EndFrame() {
    RefreshAll();
    backend_->Sync(voices_);
}

} // namespace dv
