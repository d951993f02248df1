// Plays clips on its object: one main clip (Play, loop, Pause, Stop, time) and any number of
// one-shots that overlap it and each other. Playback runs in real time, so a frozen game (time
// scale 0) still sounds; pausing is explicit. Volume, pitch and mute apply to every sound of the
// source from the frame they change.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <memory>

namespace dv {

class AudioSource : public ComponentT<AudioSource> {
public:
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const AudioMixerGroup> outputAudioMixerGroup; ///< null = straight to the output
    bool playOnAwake = true; ///< plays `clip` whenever the source becomes enabled
    bool loop = false;       ///< the main clip only; one-shots never loop
    float volume = 1;        ///< 0..1
    float pitch = 1;         ///< playback rate; 2 = an octave up and twice as fast
    bool mute = false;       ///< silent but still playing
    bool ignoreListenerPause = false;
    float spatialBlend = 0;  ///< 0 = flat (2D), 1 = fully placed in the world
    float minDistance = 1;   ///< full volume up to here
    float maxDistance = 500; ///< no quieter beyond here
    SoundRef clipAsset;      ///< loaded into `clip` when the source wakes, unless a clip is set
    std::string output;      ///< group of the main mixer to play into, when no group is set

    static void Reflect(TypeBuilder<AudioSource>& b);

    /// Starts `clip` from the beginning (stopping the main clip if it plays). Needs an active,
    /// enabled source and a clip; otherwise logs a warning once and does nothing.
    void Play();
    /// Plays `clip` once over whatever plays already, at `volumeScale` times the volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    void Stop();  ///< stops the main clip and every one-shot
    void Pause(); ///< holds every sound of the source where it is
    void UnPause();
    bool IsPlaying() const; ///< any sound of the source is playing and not paused
    bool IsPaused() const { return paused_; }
    float PlaybackTime() const;          ///< seconds into the main clip; 0 when it does not play
    void SetPlaybackTime(float seconds); ///< moves the main clip (clamped to its length)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    void WarnOnce(int what, const char* message);
    bool paused_ = false;
    unsigned warned_ = 0;
};

} // namespace dv
