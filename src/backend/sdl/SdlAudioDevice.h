// SdlAudioDevice: the mixer played through the desktop's sound output.
//
// SDL calls the mixer from its own audio thread; the mixer meets it without locks, and decodes
// on a thread of its own (see Mixer.h).
#pragma once

#include <atomic>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace sdl {

class SdlAudioDevice : public engine::AudioDevice {
public:
    // nullptr (logged) when there is no sound output, as on a server.
    static std::shared_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    int Rate() const override { return rate_; }
    bool Start(engine::Mixer& mixer) override;
    void Stop() override;
#ifdef __EMSCRIPTEN__
    // In the web page SDL's callback runs on the main thread between frames, and the mixer's
    // decoding ahead of it runs here, once a frame.
    void Pump() override;
#endif

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);

    unsigned int device_ = 0;
    int rate_ = 48000;
    std::atomic<engine::Mixer*> mixer_{nullptr};  // not owned; set between Start and Stop
};

}  // namespace sdl
