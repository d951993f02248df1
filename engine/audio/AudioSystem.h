// Owns the voices of every audio source and drives the backend: play positions move on at the start
// of each frame (real time), and at its end the voices' gains, pitches and pauses are worked out
// from their sources, mixer groups and the listener and handed to the backend.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

#include <memory>
#include <vector>

namespace dv {

class AudioSource;
class AudioListener;

class AudioSystem : public EngineSystem {
public:
    AudioSystem(); ///< with the null backend
    /// The system of `engine`, made on first use.
    static AudioSystem& Of(Engine& engine);

    void SetBackend(std::unique_ptr<AudioBackend> backend); ///< null puts the null backend back
    AudioBackend& Backend() { return *backend_; }
    const std::vector<AudioVoice>& Voices() const { return voices_; }

    /// The game's mixer, that sources name their group in (`AudioSource::output`): the asset
    /// "Audio/MainMixer" read on first use, or one with only "Master" (logged) when it is missing.
    const std::shared_ptr<AudioMixer>& MainMixer();
    void SetMainMixer(std::shared_ptr<AudioMixer> mixer);

    float listenerVolume = 1;
    bool listenerPause = false;

    void BeginFrame() override;
    void EndFrame() override;

    // Used by AudioSource and AudioListener.
    void Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale);
    void StopMain(const AudioSource& source);
    void StopAll(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    void Refresh(const AudioSource& source); ///< applies the source's settings to its voices now
    void RefreshAll();
    AudioVoice* MainVoice(const AudioSource& source);
    const AudioVoice* MainVoice(const AudioSource& source) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    AudioListener* ActiveListener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

private:
    struct Owner {
        const AudioSource* source; ///< identity only; the source removes its voices before it dies
        bool oneShot;
        float volumeScale;
    };
    void Refresh(AudioVoice& voice, const Owner& owner) const;
    template <class Pred> void Remove(Pred pred);

    std::unique_ptr<AudioBackend> backend_;
    std::shared_ptr<AudioMixer> mainMixer_;
    std::vector<AudioVoice> voices_;
    std::vector<Owner> owners_; ///< parallel to voices_
    std::vector<AudioListener*> listeners_;
    uint32_t nextId_ = 1;
};

} // namespace dv
