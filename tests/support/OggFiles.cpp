#include "support/OggFiles.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace testing_support {

std::filesystem::path MakeOgg(const std::filesystem::path& folder, const OggTone& tone) {
    const std::filesystem::path wav = folder / (tone.name + ".wav");
    const std::filesystem::path ogg = folder / (tone.name + ".ogg");
    const std::string command = "sox -n -r " + std::to_string(tone.rate) + " -c " +
                                std::to_string(tone.channels) + " -b 16 '" + wav.string() +
                                "' synth " + std::to_string(tone.seconds) + " " + tone.synth +
                                " vol " + std::to_string(tone.volume) + " && oggenc -Q -q 3 '" +
                                wav.string() + "' -o '" + ogg.string() + "'";
    const int status = std::system(command.c_str());
    std::error_code ignored;
    std::filesystem::remove(wav, ignored);
    return status == 0 ? ogg : std::filesystem::path();
}

void CopyCut(const std::filesystem::path& from, const std::filesystem::path& to,
             std::uintmax_t bytes) {
    std::ifstream in(from, std::ios::binary);
    std::vector<char> data(bytes);
    in.read(data.data(), static_cast<std::streamsize>(bytes));
    std::ofstream(to, std::ios::binary).write(data.data(), in.gcount());
}

}  // namespace testing_support
