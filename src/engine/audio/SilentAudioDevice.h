// SilentAudioDevice: a device that plays nothing but keeps the mixer running on time.
//
// It renders on the main thread, at the AudioSync stage of every frame, exactly the frames
// that the clock moved on since the last frame, so positions and the ends of tracks behave as
// with a real device. Before each block it waits for the mixer's decoder, so what it mixes is
// the same on every run. The engine falls back to it when no backend provides a device; the
// headless backend builds on it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class Clock;

class SilentAudioDevice : public AudioDevice {
public:
    static constexpr int kDefaultRate = 48000;

    // `clock` (not owned) is the time to follow; nullptr follows Time::RealTime().
    explicit SilentAudioDevice(const Clock* clock = nullptr, int rate = kDefaultRate);

    int Rate() const override { return rate_; }
    bool Start(Mixer& mixer) override;
    void Stop() override { mixer_ = nullptr; }
    void Pump() override;

    std::int64_t FramesRendered() const { return rendered_; }

protected:
    // Each block as it is rendered: `frames` frames of interleaved stereo.
    virtual void OnRendered(const float* /*samples*/, int /*frames*/) {}

private:
    double Now() const;

    const Clock* clock_;
    int rate_;
    Mixer* mixer_ = nullptr;  // not owned; set between Start and Stop
    double startTime_ = 0;
    std::int64_t rendered_ = 0;
    std::vector<float> block_;
};

}  // namespace engine
