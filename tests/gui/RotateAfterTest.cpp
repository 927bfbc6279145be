// --rotate-after turns the simulated device during a headless run: the last frame's shot and
// report are of the turned screen, with the notch gone to the left and kept clear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"
#include "support/TempFolder.h"

namespace {

TEST(RotateAfterTest, TheLastFrameIsOfTheTurnedScreen) {
    testing_support::TempFolder folder;
    const testing_support::RunResult run = testing_support::RunApp(
        "--headless --frames 240 --screen 720x1280 --safe-area 0,96,0,48 --rotate-after 3 "
        "--data-dir data --screenshot turned.png --report turned.json",
        "cd '" + folder.Path().string() + "' && ");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream picture(folder.Path() / "turned.png", std::ios::binary);
    unsigned char header[24] = {};
    picture.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[18] << 8 | header[19], 1280);  // width
    EXPECT_EQ(header[22] << 8 | header[23], 720);   // height

    std::ifstream in(folder.Path() / "turned.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    int footer = 0;
    for (const nlohmann::json& sprite : report["sprites"]) {
        const std::string path = sprite["path"];
        if (!path.starts_with("UI/MainMenu/") || !path.ends_with("/Frame")) {
            continue;
        }
        const double left = sprite["rect"][0], top = sprite["rect"][1];
        const double right = left + sprite["rect"][2].get<double>();
        const double bottom = top + sprite["rect"][3].get<double>();
        // The notch (96) on the left now, the rounded corners (48) on the right.
        EXPECT_TRUE(left >= 96 && right <= 1280 - 48 && top >= 0 && bottom <= 720)
            << path << " [" << left << ", " << top << " - " << right << ", " << bottom << "]";
        footer += path.find("/Footer/") != std::string::npos && top > 540;
    }
    EXPECT_EQ(footer, 2) << "the footer keeps to the turned screen's bottom";
}

}  // namespace
