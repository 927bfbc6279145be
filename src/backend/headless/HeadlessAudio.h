// HeadlessAudio: the headless backend's sound output. The mixer runs on the virtual clock:
// at the AudioSync stage of each frame it renders exactly the frames that virtual time moved
// on, at 48000 Hz. What it mixed can be kept in a WAV file, or watched block by block.
#pragma once

#include <filesystem>
#include <functional>

#include "backend/headless/VirtualClock.h"
#include "backend/headless/WavWriter.h"
#include "engine/audio/SilentAudioDevice.h"

namespace headless {

class HeadlessAudio : public engine::SilentAudioDevice {
public:
    static constexpr int kRate = 48000;
    using Tap = std::function<void(const float* samples, int frames)>;

    explicit HeadlessAudio(const VirtualClock& clock);

    // Writes everything mixed from now on to `file` (16-bit PCM stereo); false, logged,
    // when the file cannot be created.
    bool RecordTo(const std::filesystem::path& file);
    // Finishes the file.
    void StopRecording();
    // `tap` sees every rendered block of interleaved stereo; empty to stop.
    void SetTap(Tap tap) { tap_ = std::move(tap); }

protected:
    void OnRendered(const float* samples, int frames) override;

private:
    WavWriter wav_;
    Tap tap_;
};

}  // namespace headless
