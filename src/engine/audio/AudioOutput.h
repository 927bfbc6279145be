// AudioOutput: the engine's one mixer and the device it plays on.
//
// A backend installs its device at start-up and adds EndOfFrame to its frame loop at the
// AudioSync stage. When sound is needed and no device was installed (or the device would not
// start), a SilentAudioDevice takes over with one log line, so that positions and the ends of
// tracks still work. A static reset gives an installed device a fresh mixer and drops the
// silent fallback. Main thread only.
#pragma once

#include <memory>

namespace engine {

class AudioDevice;
class Mixer;

class AudioOutput {
public:
    // Makes `device` the output, with a new mixer at its rate; the previous device stops.
    static void Install(std::shared_ptr<AudioDevice> device);
    // The mixer, installing the silent device first when there is none.
    static const std::shared_ptr<Mixer>& GetMixer();
    static bool HasMixer();
    // At the AudioSync stage: the device's main-thread work, then the mixer's reports.
    static void EndOfFrame();
    // Stops the device and lets the mixer go (sources that still hold it play no more).
    static void Shutdown();
};

}  // namespace engine
