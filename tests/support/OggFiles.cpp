#include "support/OggFiles.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

namespace testing_support {

std::filesystem::path MakeOgg(const std::filesystem::path& folder, const OggTone& tone) {
    const std::filesystem::path wav = folder / (tone.name + ".wav");
    const std::filesystem::path ogg = folder / (tone.name + ".ogg");
    // oggenc seeds its serial number from the clock and its process id, so two files made
    // within a second may share one, and two such files put end to end are no chain. A
    // serial from the name keeps every tone's stream distinct, run after run.
    const std::size_t serial = std::hash<std::string>{}(tone.name) % 0x7fffffff + 1;
    const std::string command =
        "sox -n -r " + std::to_string(tone.rate) + " -c " + std::to_string(tone.channels) +
        " -b 16 '" + wav.string() + "' synth " + std::to_string(tone.seconds) + " " + tone.synth +
        " vol " + std::to_string(tone.volume) + " && oggenc -Q -q 3 --serial " +
        std::to_string(serial) + " '" + wav.string() + "' -o '" + ogg.string() + "'";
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
