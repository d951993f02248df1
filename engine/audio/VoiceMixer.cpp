/*
 * Keeps its own copy of the playing voices, keyed by voice id, and exchanges it with the engine's
 * list. Sync takes settings and seeks over, Mix renders and moves the copies along, and Advance
 * writes their positions and ends back. Nothing here locks, so a caller that mixes on another
 * thread has to keep the three calls apart.
 */
#include "engine/audio/VoiceMixer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dv {

void VoiceMixer::Mix(float* out, int frames, std::unordered_map<std::string, double>* perClip) {
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    for (auto& [id, v] : voices_) {
        if (v.paused || v.finished || !v.clip || v.clip->SampleFrames() == 0) continue;
        const AudioClip& clip = *v.clip;
        const std::vector<int16_t>& s = clip.Samples();
        const int channels = clip.Channels();
        const double length = double(clip.SampleFrames());
        // Clip frames per output frame: a 44100 Hz clip at 22050 Hz output and pitch 1 moves 2 at
        // a time. A pitch of zero or less creeps at 0.01.
        const double step = double(clip.Frequency()) / double(rate_) * std::max(0.01f, v.pitch);
        // Equal-power pan; a mono clip goes to both sides.
        const float angle = (std::clamp(v.pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
        // The root of two brings the centre back to full gain: pan 0 gives cos 45° × 1.414 = 1 on
        // each side, pan 1 gives 0 and 1.414.
        const float left = v.gain * std::cos(angle) * 1.41421356f,
                    right = v.gain * std::sin(angle) * 1.41421356f;
        auto sample = [&](size_t frame, int channel) {
            return float(s[frame * size_t(channels) + size_t(std::min(channel, channels - 1))]) / 32768.0f;
        };
        double energy = 0;
        for (int i = 0; i < frames; ++i) {
            if (v.frame >= length) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                v.frame = std::fmod(v.frame, length);
            }
            const size_t a = size_t(v.frame);
            // The frame to blend towards: past the last one that is the first of a loop, or the
            // last itself when the clip ends.
            const size_t b = a + 1 < size_t(length) ? a + 1 : (v.loop ? 0 : a);
            const float t = float(v.frame - double(a));
            const float l = (sample(a, 0) + (sample(b, 0) - sample(a, 0)) * t) * left;
            const float r = (sample(a, 1) + (sample(b, 1) - sample(a, 1)) * t) * right;
            out[2 * i] += l;
            out[2 * i + 1] += r;
            // Measured before the final clamp, so clipping does not lower a clip's figure.
            energy += double(l) * l + double(r) * r;
            v.frame += step;
        }
        if (perClip) (*perClip)[clip.Name()] += energy;
    }
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void VoiceMixer::Advance(std::vector<AudioVoice>& voices, double seconds) {
    for (AudioVoice& voice : voices) {
        auto it = voices_.find(voice.id);
        if (it == voices_.end()) {
            // Not handed to the mixer yet: move on with the clock, as the null backend does.
            if (voice.paused || voice.finished || !voice.clip) continue;
            const double length = voice.clip->Length();
            voice.position += seconds * voice.pitch;
            if (voice.position >= length) {
                if (voice.loop && length > 0)
                    voice.position = std::fmod(voice.position, length);
                else
                    voice.finished = true;
            }
            continue;
        }
        Voice& v = it->second;
        const double rate = v.clip ? double(v.clip->Frequency()) : 1.0;
        // The last step can carry the frame past the end, so the engine sees at most the clip's
        // length.
        voice.position = std::min(v.frame / rate, v.clip ? double(v.clip->Length()) : 0.0);
        v.reported = voice.position;
        if (v.finished) voice.finished = true;
    }
}

void VoiceMixer::Sync(const std::vector<AudioVoice>& voices) {
    std::unordered_map<uint32_t, Voice> next;
    next.reserve(voices.size());
    for (const AudioVoice& voice : voices) {
        if (voice.finished || !voice.clip) continue;
        Voice v;
        if (auto it = voices_.find(voice.id); it != voices_.end()) {
            // The copy brings the mixer's frame along, which may have moved since Advance;
            // comparing with the reported position tells a seek from that.
            v = it->second;
            // The engine moved the position itself (a seek): follow it.
            if (std::fabs(voice.position - v.reported) > 1e-6)
                v.frame = voice.position * double(voice.clip->Frequency());
        } else {
            v.clip = voice.clip;
            v.frame = voice.position * double(voice.clip->Frequency());
        }
        v.reported = voice.position;
        v.gain = voice.gain;
        v.pan = voice.pan;
        v.pitch = voice.pitch;
        v.loop = voice.loop;
        v.paused = voice.paused;
        next.emplace(voice.id, std::move(v));
    }
    voices_.swap(next); // voices the engine dropped stop here
}

} // namespace dv
