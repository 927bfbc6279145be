// VirtualDisplay: an X server of the test's own (Xvfb) on a free display, for runs of the app
// in a real window; and the small facts such tests need (a program on PATH, a shot's size).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/AppProcess.h"

namespace testing_support {

// `program` in a folder of PATH, or empty.
std::filesystem::path ProgramOnPath(const std::string& program);

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::filesystem::path& file);

class VirtualDisplay {
public:
    // A screen of `screen` ("720x1280x24"), started in `folder`; Ready() tells whether it came.
    VirtualDisplay(const std::filesystem::path& folder, const std::string& screen);

    bool Ready() const { return !number_.empty(); }
    // Why it is not ready, for the test's skip.
    const std::string& Problem() const { return problem_; }
    // The environment of a window on it: this display, no Wayland, silent sound, and no leak
    // report in a sanitizer build (the desktop's own libraries, D-Bus under SDL's video, keep a
    // little memory to the end).
    std::vector<std::string> WindowEnvironment() const;
    // Its DISPLAY variable alone, for tools that work on its windows.
    std::string DisplayVariable() const { return "DISPLAY=:" + number_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string number_;
    std::string problem_;
};

}  // namespace testing_support
