/*
 * One device and its mixer are kept as a pair. Install and the silent fallback both make the mixer
 * at the device's rate and give it the listener's volume before the device starts, so the first
 * sound already has the right gain. Shutdown goes the other way: the device stops before the mixer
 * is let go, since a device thread may be rendering until Stop returns.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SilentAudioDevice.h"

namespace engine {
namespace {

struct Output {
    std::shared_ptr<AudioDevice> device;
    std::shared_ptr<Mixer> mixer;
    bool silentFallback = false;
};

Output& Current() {
    static Output output;
    return output;
}

// A reset gives the backend's device a fresh mixer (the device belongs to the backend, which
// outlives the reset); a fallback device goes, as if no sound had been asked for yet.
const StaticReset kReset(ResetLayer::Engine, "AudioOutput", [] {
    Output& output = Current();
    if (output.device && !output.silentFallback) {
        // Install takes the pointer by value, and that copy keeps the device alive while Shutdown
        // clears output.device.
        AudioOutput::Install(output.device);
    } else {
        AudioOutput::Shutdown();
    }
});

void FallBackToSilence(const char* why) {
    Log::Warning(std::string("AudioOutput: ") + why + "; sound is mixed but not heard", "Audio");
    auto device = std::make_shared<SilentAudioDevice>();
    Output& output = Current();
    output.mixer = std::make_shared<Mixer>(device->Rate());
    output.mixer->SetListenerGain(AudioListener::Volume());
    device->Start(*output.mixer);
    output.device = std::move(device);
    output.silentFallback = true;
}

}  // namespace

void AudioOutput::Install(std::shared_ptr<AudioDevice> device) {
    // This also clears silentFallback; left set, it would make the next reset drop the new device
    // as a fallback.
    Shutdown();
    if (!device) {
        FallBackToSilence("no audio device");
        return;
    }
    Output& output = Current();
    output.mixer = std::make_shared<Mixer>(device->Rate());
    output.mixer->SetListenerGain(AudioListener::Volume());
    if (!device->Start(*output.mixer)) {
        output.mixer.reset();
        FallBackToSilence("the audio device did not start");
        return;
    }
    output.device = std::move(device);
}

const std::shared_ptr<Mixer>& AudioOutput::GetMixer() {
    if (!Current().mixer) {
        FallBackToSilence("no audio device");
    }
    return Current().mixer;
}

bool AudioOutput::HasMixer() {
    return Current().mixer != nullptr;
}

void AudioOutput::EndOfFrame() {
    Output& output = Current();
    if (output.device) {
        // A device without a thread renders in Pump, so Sync comes after it and can report on this
        // frame's sound.
        output.device->Pump();
    }
    if (output.mixer) {
        output.mixer->Sync();
    }
}

void AudioOutput::Shutdown() {
    Output& output = Current();
    if (output.device) {
        output.device->Stop();
    }
    output.device.reset();
    // Only this share is released; a source holding the mixer keeps it in memory.
    output.mixer.reset();
    output.silentFallback = false;
}

}  // namespace engine
