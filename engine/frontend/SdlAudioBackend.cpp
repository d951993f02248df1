#include "engine/frontend/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dv {

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio (") + SDL_GetError() + ")";
        return false;
    }
    ownsAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        return false;
    }
    rate_ = have.freq;
    name_ = std::string("SDL ") + SDL_GetCurrentAudioDriver() + " " + std::to_string(rate_) + " Hz";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

void SdlAudioBackend::Mix(float* out, int frames) {
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, v] : voices_) {
        if (v.paused || v.finished || !v.clip || v.clip->SampleFrames() == 0) continue;
        const AudioClip& clip = *v.clip;
        const std::vector<int16_t>& s = clip.Samples();
        const int channels = clip.Channels();
        const double length = double(clip.SampleFrames());
        const double step = double(clip.Frequency()) / double(rate_) * std::max(0.01f, v.pitch);
        // Equal-power pan; a mono clip goes to both sides.
        const float angle = (std::clamp(v.pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
        const float left = v.gain * std::cos(angle) * 1.41421356f, right = v.gain * std::sin(angle) * 1.41421356f;
        auto sample = [&](size_t frame, int channel) {
            return float(s[frame * size_t(channels) + size_t(std::min(channel, channels - 1))]) / 32768.0f;
        };
        for (int i = 0; i < frames; ++i) {
            if (v.frame >= length) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                v.frame = std::fmod(v.frame, length);
            }
            const size_t a = size_t(v.frame);
            const size_t b = a + 1 < size_t(length) ? a + 1 : (v.loop ? 0 : a);
            const float t = float(v.frame - double(a));
            const float l = sample(a, 0) + (sample(b, 0) - sample(a, 0)) * t;
            const float r = sample(a, 1) + (sample(b, 1) - sample(a, 1)) * t;
            out[2 * i] += l * left;
            out[2 * i + 1] += r * right;
            v.frame += step;
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SdlAudioBackend::Advance(std::vector<AudioVoice>& voices, double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (AudioVoice& voice : voices) {
        auto it = voices_.find(voice.id);
        if (it == voices_.end()) {
            // Not handed to the device yet: move on with the clock, as the null backend does.
            if (voice.paused || voice.finished || !voice.clip) continue;
            const double length = voice.clip->Length();
            voice.position += seconds * voice.pitch;
            if (voice.position >= length) {
                if (voice.loop && length > 0) voice.position = std::fmod(voice.position, length);
                else voice.finished = true;
            }
            continue;
        }
        Voice& v = it->second;
        const double rate = v.clip ? double(v.clip->Frequency()) : 1.0;
        voice.position = std::min(v.frame / rate, v.clip ? double(v.clip->Length()) : 0.0);
        v.reported = voice.position;
        if (v.finished) voice.finished = true;
    }
}

void SdlAudioBackend::Sync(const std::vector<AudioVoice>& voices) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::unordered_map<uint32_t, Voice> next;
    next.reserve(voices.size());
    for (const AudioVoice& voice : voices) {
        if (voice.finished || !voice.clip) continue;
        Voice v;
        if (auto it = voices_.find(voice.id); it != voices_.end()) {
            v = it->second;
            // The engine moved the position itself (a seek): follow it.
            if (std::fabs(voice.position - v.reported) > 1e-6) v.frame = voice.position * double(voice.clip->Frequency());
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
