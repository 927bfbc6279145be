// Real Ogg Vorbis files for audio tests, made with sox and oggenc.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace testing_support {

struct OggTone {
    std::string name;  // file name without extension
    double seconds = 2;
    int rate = 44100;
    int channels = 1;
    std::string synth = "sine 440";  // what sox synthesizes
    double volume = 0.5;             // peak amplitude
};

// Writes `tone` as `folder`/name.ogg and returns its path; empty when the tools failed.
std::filesystem::path MakeOgg(const std::filesystem::path& folder, const OggTone& tone);

// Writes the first `bytes` bytes of `from` to `to`: a file cut short.
void CopyCut(const std::filesystem::path& from, const std::filesystem::path& to,
             std::uintmax_t bytes);

}  // namespace testing_support
