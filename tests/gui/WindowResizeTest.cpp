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
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowResizeTest, AWindowResizedFromOutsideIsLaidOutAnew) {
    const fs::path xdotool = testing_support::ProgramOnPath("xdotool");
    if (xdotool.empty()) {
        GTEST_SKIP() << "no xdotool here to resize a window";
    }
    testing_support::TempFolder folder;
    const testing_support::VirtualDisplay display(folder.Path(), "1600x1600x24");
    if (!display.Ready()) {
        GTEST_SKIP() << display.Problem();
    }
    testing_support::ChildProcess app(
        MERRYLARKS_BINARY,
        testing_support::AppArguments({"--screen", "480x800", "--data-dir",
                                       (folder.Path() / "data").string(), "--screenshot",
                                       "last.png", "--report", "last.json"}),
        folder.Path(), display.WindowEnvironment());
    // The main menu, past the start screen.
    ASSERT_TRUE(app.WaitFor([&] {
        return app.Output().find("Event-OnBtnClickToWelcomeMenu") != std::string::npos;
    })) << app.Output();

    // Wide and short now, as a window manager might make it.
    testing_support::ChildProcess resize(
        xdotool, {"search", "--sync", "--name", "Merry Larks", "windowsize", "%@", "900", "500"},
        folder.Path(), {display.DisplayVariable()});
    ASSERT_TRUE(resize.WaitForExit(30)) << resize.Output();
    ASSERT_TRUE(app.WaitFor([&] {
        return app.Output().find("Window resized to 900x500") != std::string::npos;
    })) << app.Output();
    // A normal quit, which saves the last frame.
    app.Signal(SIGTERM);
    ASSERT_TRUE(app.WaitForExit()) << app.Output();

    EXPECT_EQ(testing_support::PngSize(folder.Path() / "last.png"), (std::pair{900, 500}));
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
