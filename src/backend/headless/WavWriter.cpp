/*
 * Streams samples to a file behind a header that is written twice: on opening with sizes for no
 * data, which reserves its place, and on closing with the real ones. The frame count kept by Write
 * supplies those final sizes.
 */
#include "backend/headless/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace headless {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;

// Low byte first, as WAV requires: 0x1234 goes out as 34 12.
void Put16(std::ofstream& out, std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xffff));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::filesystem::path& file, int rate) {
    // Finishes a file still open, which has to happen before rate_ and frames_ are overwritten, as
    // its final header needs them.
    Close();
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        return false;
    }
    rate_ = rate;
    frames_ = 0;
    WriteHeader();
    return static_cast<bool>(out_);
}

void WavWriter::WriteHeader() {
    // Sizes beyond 4 GiB do not fit the format; such a file keeps the largest it can say.
    const auto data = static_cast<std::uint32_t>(
        std::min<std::int64_t>(frames_ * kChannels * kBytesPerSample, 0xffffffffLL - 36));
    out_.write("RIFF", 4);
    // 36 counts the header bytes after this field; the cap above leaves room for them, so the sum
    // cannot wrap.
    Put32(out_, 36 + data);
    out_.write("WAVEfmt ", 8);
    Put32(out_, 16);
    Put16(out_, 1);  // PCM
    Put16(out_, kChannels);
    Put32(out_, static_cast<std::uint32_t>(rate_));
    // Bytes per second: 48000 frames give 48000 * 2 * 2 = 192000.
    Put32(out_, static_cast<std::uint32_t>(rate_ * kChannels * kBytesPerSample));
    Put16(out_, kChannels * kBytesPerSample);
    Put16(out_, 8 * kBytesPerSample);
    out_.write("data", 4);
    Put32(out_, data);
}

void WavWriter::Write(const float* samples, int frames) {
    if (!out_.is_open() || frames <= 0) {
        return;
    }
    std::vector<char> bytes(static_cast<std::size_t>(frames) * kChannels * kBytesPerSample);
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * kChannels; ++i) {
        const float clamped = std::clamp(samples[i], -1.f, 1.f);
        // Scaling by 32767 maps 1 to 32767 and -1 to -32767, so both ends fit 16 bits.
        const auto value = static_cast<std::int16_t>(std::lrint(clamped * 32767.f));
        bytes[2 * i] = static_cast<char>(value & 0xff);
        bytes[2 * i + 1] = static_cast<char>((value >> 8) & 0xff);
    }
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    frames_ += frames;
}

void WavWriter::Close() {
    if (!out_.is_open()) {
        return;
    }
    // The header's length does not depend on its values, so rewriting it leaves the samples
    // untouched.
    out_.seekp(0);
    WriteHeader();
    out_.close();
}

}  // namespace headless
