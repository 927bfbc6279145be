// WavWriter: writes float stereo as a 16-bit PCM WAV file, for listening to what a headless
// run mixed. The header's sizes are filled in when the file is closed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace headless {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Starts `file` (replacing it) at `rate` frames a second; false when it cannot be created.
    bool Open(const std::filesystem::path& file, int rate);
    bool IsOpen() const { return out_.is_open(); }
    // `frames` frames of interleaved stereo; samples beyond -1..1 are clamped.
    void Write(const float* samples, int frames);
    void Close();
    std::int64_t FramesWritten() const { return frames_; }

private:
    void WriteHeader();

    std::ofstream out_;
    int rate_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace headless
