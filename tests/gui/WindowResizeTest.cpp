// A real window on a virtual X display, resized from outside as a window manager would: the
// app follows at once, and its last frame's shot and report show the new layout.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

fs::path OnPath(const std::string& program) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');) {
        if (!folder.empty() && fs::exists(fs::path(folder) / program)) {
            return fs::path(folder) / program;
        }
    }
    return {};
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto word = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

TEST(WindowResizeTest, AWindowResizedFromOutsideIsLaidOutAnew) {
    const fs::path xvfb = OnPath("Xvfb");
    const fs::path xdotool = OnPath("xdotool");
    if (xvfb.empty() || xdotool.empty()) {
        GTEST_SKIP() << "no Xvfb or xdotool here for a window";
    }
    testing_support::TempFolder folder;
    testing_support::ChildProcess display(
        xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1600x1600x24"},
        folder.Path());
    std::string number;
    const auto numberLine = [&] {
        std::istringstream lines(display.Output());
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos &&
                lines.good()) {
                number = line;
                return true;
            }
        }
        return false;
    };
    if (!display.WaitFor(numberLine)) {
        GTEST_SKIP() << "Xvfb gave no display here: " << display.Output();
    }
    const std::string screen = "DISPLAY=:" + number;
    const char* asan = std::getenv("ASAN_OPTIONS");
    testing_support::ChildProcess app(
        MERRYLARKS_BINARY,
        testing_support::AppArguments({"--screen", "480x800", "--data-dir",
                                       (folder.Path() / "data").string(), "--screenshot",
                                       "last.png", "--report", "last.json"}),
        folder.Path(),
        {screen, "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy",
         std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"});
    // The main menu, past the start screen.
    ASSERT_TRUE(app.WaitFor([&] {
        return app.Output().find("Event-OnBtnClickToWelcomeMenu") != std::string::npos;
    })) << app.Output();

    // Wide and short now, as a window manager might make it.
    testing_support::ChildProcess resize(
        xdotool, {"search", "--sync", "--name", "Merry Larks", "windowsize", "%@", "900", "500"},
        folder.Path(), {screen});
    ASSERT_TRUE(resize.WaitForExit(30)) << resize.Output();
    ASSERT_TRUE(app.WaitFor([&] {
        return app.Output().find("Window resized to 900x500") != std::string::npos;
    })) << app.Output();
    // A normal quit, which saves the last frame.
    app.Signal(SIGTERM);
    ASSERT_TRUE(app.WaitForExit()) << app.Output();

    EXPECT_EQ(PngSize(folder.Path() / "last.png"), (std::pair{900, 500}));
    fs::copy_file(folder.Path() / "last.png", fs::path(MERRYLARKS_BUILD_DIR) / "window-resized.png",
                  fs::copy_options::overwrite_existing);
    std::ifstream in(folder.Path() / "last.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    int seen = 0;
    for (const nlohmann::json& sprite : report["sprites"]) {
        const std::string path = sprite["path"];
        if (!path.starts_with("UI/MainMenu/") || !path.ends_with("/Frame")) {
            continue;
        }
        ++seen;
        const double left = sprite["rect"][0], top = sprite["rect"][1];
        const double right = left + sprite["rect"][2].get<double>();
        const double bottom = top + sprite["rect"][3].get<double>();
        EXPECT_TRUE(left >= 0 && top >= 0 && right <= 900 && bottom <= 500) << path;
        if (path.find("/Footer/") != std::string::npos) {
            EXPECT_GT(top, 400) << path << ": the footer keeps to the new bottom edge";
        }
    }
    EXPECT_EQ(seen, 6);  // four cards and two footer buttons
}

}  // namespace
