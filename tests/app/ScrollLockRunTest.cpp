// Scroll Lock in the real app binary, run headless from a script: the picture it saves, where,
// under which name, and the pop-up that confirms it; and where the pictures folder is.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PicturesFolder.h"
#include "support/AppProcess.h"
#include "support/TempFolder.h"
#include "support/VirtualDisplay.h"

namespace {

using testing_support::PngSize;
using testing_support::RunResult;

// Runs the application as a separate process on a written script and judges it by its exit status,
// its output and what it leaves on disk. The runs are pointed at a temporary folder, so pictures
// can be counted exactly. An absent folder lists as an empty one, which lets the same helper show
// that one picture was saved or that none was. The last test needs no process: it hands text
// straight to the parser that finds the pictures folder's name.
std::vector<std::string> Files(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

}  // namespace

TEST(ScrollLockRunTest, TheKeySavesTheScreenTwiceAsLargeNamedAfterSceneLanguageSizeAndTime) {
    testing_support::TempFolder data;
    // Nothing here creates this folder, so the app has to. The spaces in its name need the single
    // quotes in the command line below, or the path would break into three arguments.
    const auto pictures = data.Path() / "shots of mine";
    const auto script = data.Path() / "script.txt";
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // on disk before the app starts.
    std::ofstream(script) << "wait 2.5\n"
                             "tap UI/MainMenu/Cards/ButtonImagination\n"
                             "wait 0.5\n"
                             "key ScrollLock\n"
                             "wait 0.1\n"
                             "shot popup.png\n"
                             "report popup.json\n"
                             "wait 2\n"
                             "report after.json\n";
    // The last argument goes before the command, so the script's relative names, such as
    // popup.json, land in the data folder where they are read back.
    const RunResult run = testing_support::RunApp(
        "--headless --screen 640x960 --language Russian --data-dir '" + data.Path().string() +
            "' --pictures-dir '" + pictures.string() + "' --script '" + script.string() + "'",
        "cd '" + data.Path().string() + "' && ");
    ASSERT_EQ(run.status, 0) << run.output;

    const std::vector<std::string> saved = Files(pictures);
    ASSERT_EQ(saved.size(), 1u) << run.output;
    const std::string& name = saved.front();
    // The whole name must match. It carries the screen's own size, 640x960, although the image
    // itself is doubled to 1280 by 1920.
    EXPECT_TRUE(std::regex_match(
        name, std::regex(R"(Screen_MainRussian__640x960_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
        << name;
    EXPECT_EQ(PngSize(pictures / name), (std::pair{1280, 1920}));
    EXPECT_NE(run.output.find("!Capturing screenshot: " + name), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Screenshot saved to " + (pictures / name).string()),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(Files(data.Path() / "Pictures").empty()) << "--pictures-dir wins over the data's";

    // The pop-up's card is on the screen a moment after the key, and gone once it has shown.
    const auto inSight = [&](const std::string& report) {
        std::ifstream in(data.Path() / report);
        const nlohmann::json json = nlohmann::json::parse(in);
        for (const auto& sprite : json["sprites"]) {
            if (sprite["path"] == "UI/ScreenshotPopup/XRoot/Picture" && sprite["inSight"]) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inSight("popup.json"));
    // A sprite missing from the report also counts as out of sight, so this check means something
    // only because the same path was found in popup.json, about two seconds earlier.
    EXPECT_FALSE(inSight("after.json"));
}

TEST(ScrollLockRunTest, WithADataFolderThePicturesGoBesideIt) {
    testing_support::TempFolder data;
    const auto script = data.Path() / "script.txt";
    // The key is in lower case here and ScrollLock in the other script: both spellings must work.
    std::ofstream(script) << "wait 0.5\nkey scrolllock\nwait 0.1\n";
    const RunResult run = testing_support::RunApp("--headless --data-dir '" + data.Path().string() +
                                                  "' --script '" + script.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Files(data.Path() / "Pictures").size(), 1u) << run.output;
}

TEST(PicturesFolderTest, TheDesktopsNameForThePicturesFolderIsRead) {
    struct Case {
        const char* text;
        const char* folder;
    };
    // An empty result means that no pictures entry was found. Both $HOME and ${HOME} give way to
    // the home folder passed in, while an absolute path stays as it is. Leading blanks, a carriage
    // return and a missing last newline must not end up in the result.
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/anna/Bilder"},
        {"XDG_PICTURES_DIR=\"/media/photos\"\r\n", "/media/photos"},
        {"  XDG_PICTURES_DIR=\"${HOME}/Attēli\"", "/home/anna/Attēli"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PicturesFolderFromUserDirs(c.text, "/home/anna"), c.folder);
    }
}
