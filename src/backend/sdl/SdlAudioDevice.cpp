/*
 * Opens SDL's sound output and lets its callback pull samples from the engine's mixer. Open leaves
 * the device paused; Start stores the mixer and unpauses, and Stop pauses and takes the mixer
 * away. The mixer pointer is shared with the callback, so it is reached through load and store.
 */
#include "backend/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "engine/Log.h"
#include "engine/audio/Mixer.h"

namespace sdl {

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("Audio: no sound output (") + SDL_GetError() +
                             "); playing silently");
        return nullptr;
    }
    std::shared_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
#ifdef __EMSCRIPTEN__
    // The page mixes on its main thread, between frames: a block covers a slow frame.
    wanted.samples = 2048;
#else
    wanted.samples = 1024;
#endif
    wanted.callback = &SdlAudioDevice::Callback;
    // The callback gets this raw pointer, so the object must live until the device is closed,
    // which its destructor does.
    wanted.userdata = device.get();
    SDL_AudioSpec got{};
    // Only the frequency may differ from the request, so the callback can count on stereo floats
    // and rate_ is taken from what SDL gave.
    device->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->device_ == 0) {
        engine::Log::Warning(std::string("Audio: no sound output (") + SDL_GetError() +
                             "); playing silently");
        // With device_ at 0 the destructor skips this call, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->rate_ = got.freq;
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Stop();
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioDevice::Start(engine::Mixer& mixer) {
    // Stored before unpausing, so the first callback already finds the mixer.
    mixer_.store(&mixer);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Stop() {
    if (device_ == 0) {
        return;
    }
    SDL_PauseAudioDevice(device_, 1);
    // Once the lock is ours the callback is not running, and it will see no mixer from now on.
    SDL_LockAudioDevice(device_);
    mixer_.store(nullptr);
    SDL_UnlockAudioDevice(device_);
}

#ifdef __EMSCRIPTEN__
void SdlAudioDevice::Pump() {
    if (engine::Mixer* mixer = mixer_.load()) {
        mixer->DecodeAhead();
    }
}
#endif

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    engine::Mixer* mixer = device->mixer_.load();
    if (!mixer) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    // A stereo frame is two floats, 8 bytes, so 8192 bytes ask for 1024 frames.
    mixer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace sdl
