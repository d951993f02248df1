/*
 * Feeds an SDL output device from a voice mixer. Open starts the device, whose thread then pulls
 * stereo float frames through Callback into Mix, while Advance and Sync bring the engine's voices
 * to the same mixer. One mutex guards these three calls, so each waits while another runs.
 */
#include "engine/frontend/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

namespace dv {

SdlAudioBackend::~SdlAudioBackend() {
    // Closing the device first ends the callbacks, which still use this object's mutex and mixer.
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio (") + SDL_GetError() + ")";
        return false;
    }
    // Set before the device is opened, so the destructor also ends the subsystem when that opening
    // fails.
    ownsAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    // Only the rate may differ from the request: the samples stay stereo floats, as Callback's
    // cast needs.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        return false;
    }
    mixer_.SetRate(have.freq);
    name_ = std::string("SDL ") + SDL_GetCurrentAudioDriver() + " " + std::to_string(have.freq) + " Hz";
    // The device opens paused, so no callback runs before the mixer has its rate.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<float*>(stream),
                                             bytes / int(2 * sizeof(float)));
}

void SdlAudioBackend::Mix(float* out, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.Mix(out, frames);
}

void SdlAudioBackend::Advance(std::vector<AudioVoice>& voices, double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.Advance(voices, seconds);
}

void SdlAudioBackend::Sync(const std::vector<AudioVoice>& voices) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.Sync(voices);
}

} // namespace dv
