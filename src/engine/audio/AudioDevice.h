// AudioDevice: where the mixer's sound goes. A backend implements it for its sound output and
// hands it to AudioOutput::Install.
//
// A device with a thread of its own (the SDL callback) calls Mixer::Render from that thread
// between Start and Stop, asking for whatever number of frames it needs; Render never waits.
// A device without one renders in Pump, which the frame loop calls on the main thread at the
// AudioSync stage, calling Mixer::WaitForDecoder before each Render.
#pragma once

namespace engine {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Frames a second the device plays; the mixer is made at this rate. Known before Start.
    virtual int Rate() const = 0;
    // Begins pulling sound from `mixer`, which outlives the device's use of it. False when
    // the device cannot play after all (the device logs why).
    virtual bool Start(Mixer& mixer) = 0;
    // Stops pulling; when it returns, Render is no longer running and will not be called.
    virtual void Stop() = 0;
    // Main thread, once a frame at the AudioSync stage.
    virtual void Pump() {}
};

}  // namespace engine
