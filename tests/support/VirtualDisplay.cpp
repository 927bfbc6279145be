/*
 * Starts Xvfb as a child process and learns its display number from what the child prints. When
 * the program is missing or no number comes, the number stays empty and problem_ holds the reason.
 */
#include "support/VirtualDisplay.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

fs::path ProgramOnPath(const std::string& program) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');) {
        if (!folder.empty() && fs::exists(fs::path(folder) / program)) {
            return fs::path(folder) / program;
        }
    }
    return {};
}

std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG keeps width and height as big-endian words at bytes 16 and 20: 00 00 02 D0 reads as 720.
    // Bytes that could not be read stay 0.
    const auto word = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

VirtualDisplay::VirtualDisplay(const fs::path& folder, const std::string& screen) {
    const fs::path xvfb = ProgramOnPath("Xvfb");
    if (xvfb.empty()) {
        problem_ = "no Xvfb here for a window";
        return;
    }
    // Xvfb picks a free display and writes its number once it takes connections.
    server_ = std::make_unique<ChildProcess>(
        xvfb,
        std::vector<std::string>{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", screen},
        folder);
    std::string number;
    // The output mixes stdout and stderr, so lines that are not all digits are passed over. good()
    // is false when getline stopped at the end of the text instead of a newline, so a half-arrived
    // "1" of "12" is not taken.
    const auto numberLine = [&] {
        std::istringstream lines(server_->Output());
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos &&
                lines.good()) {
                number = line;
                return true;
            }
        }
        return false;
    };
    if (!server_->WaitFor(numberLine)) {
        problem_ = "Xvfb gave no display here: " + server_->Output();
        return;
    }
    number_ = number;
}

std::vector<std::string> VirtualDisplay::WindowEnvironment() const {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The leak switch is appended, so options already set in ASAN_OPTIONS stay in force.
    return {DisplayVariable(), "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy",
            std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"};
}

}  // namespace testing_support
