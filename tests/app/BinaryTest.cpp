// The real merrylarks binary, run headless as a person or a script would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ResetRegistry.h"
#include "engine/store/PreferenceStore.h"
#include "support/AppProcess.h"
#include "support/TempFolder.h"

using testing_support::RunApp;
using testing_support::RunResult;

TEST(BinaryTest, HeadlessRunStoresTheStartLanguage) {
    engine::ResetRegistry::ResetAll();
    testing_support::TempFolder data;
    const RunResult run = RunApp("--headless --frames 30 --system-language German --data-dir '" +
                                 data.Path().string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    engine::PreferenceStore::Open(data.Path());
    EXPECT_EQ(engine::PreferenceStore::GetString("Language"), "Latvian");
    engine::ResetRegistry::ResetAll();

    // The stored choice wins on the next start, whatever the device says.
    engine::PreferenceStore::Open(data.Path());
    engine::PreferenceStore::SetString("Language", "Russian");
    engine::PreferenceStore::Close();
    ASSERT_EQ(RunApp("--headless --frames 1 --system-language English --data-dir '" +
                     data.Path().string() + "'")
                  .status,
              0);
    engine::PreferenceStore::Open(data.Path());
    EXPECT_EQ(engine::PreferenceStore::GetString("Language"), "Russian");
    engine::ResetRegistry::ResetAll();
}

TEST(BinaryTest, CommandLineSaysWhatItTakes) {
    const RunResult help = RunApp("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--system-language",
                             "--sheet-host", "--authoring"}) {
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    }

    const RunResult unknown = RunApp("--fly");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("unknown option --fly"), std::string::npos);

    const RunResult badHost = RunApp("--headless --sheet-host ftp://127.0.0.1/");
    EXPECT_EQ(badHost.status, 2);
    EXPECT_NE(badHost.output.find("--sheet-host needs an http:// or https:// address"),
              std::string::npos)
        << badHost.output;

    const RunResult badFrames = RunApp("--headless --frames lots");
    EXPECT_EQ(badFrames.status, 2);
    EXPECT_NE(badFrames.output.find("--frames"), std::string::npos);

    const RunResult windowed = RunApp("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_NE(windowed.status, 0);
    EXPECT_NE(windowed.output.find("--headless"), std::string::npos);
}

TEST(BinaryTest, AScriptDrivesARunAndABadLineFailsIt) {
    testing_support::TempFolder folder;
    const auto script = folder.Path() / "run.txt";
    std::ofstream(script) << "wait 2\nreport state.json\n";
    const std::string common =
        "--data-dir '" + folder.Path().string() + "' --script '" + script.string() + "'";
    const RunResult good = RunApp(common, "cd '" + folder.Path().string() + "' && ");
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "state.json"));

    std::ofstream(script) << "wait 1\nwobble\n";
    const RunResult bad = RunApp(common, "cd '" + folder.Path().string() + "' && ");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("line 2: unknown command \"wobble\""), std::string::npos)
        << bad.output;
}

// A first and a second start of the real app, driven like a person at the screen would.
TEST(BinaryTest, AFirstAndASecondStartThroughTheScreens) {
    testing_support::TempFolder folder;
    const std::string dir = folder.Path().string();
    const auto script = folder.Path() / "first.txt";
    std::ofstream(script) << "wait 2.5\n"
                             "report menu.json\n"
                             "tap UI/MainMenu/Cards/ButtonImagination\n"
                             "wait 0.5\n"
                             "tap UI/Selection/List/View/Grid/SongEntry#3\n"
                             "wait 0.5\n"
                             "tap UI/Play/Player/ButtonPlay\n"
                             "wait 10\n"
                             "report playing.json\n"
                             "drag UI/Play/Player/Slider 0.5\n"
                             "wait 1\n"
                             "report seeked.json\n"
                             "tap UI/Play/Header/ButtonFavorite\n"
                             "tap UI/Play/Header/ButtonBack\n"
                             "wait 0.5\n"
                             "tap UI/Selection/Header/ButtonBack\n"
                             "wait 0.5\n"
                             "tap UI/MainMenu/Footer/ButtonOptions\n"
                             "tap UI/Settings/ButtonLanguageRU\n"
                             "tap UI/Settings/ButtonClose\n"
                             "wait 0.5\n"
                             "report end.json\n";
    const std::string common = "--data-dir '" + dir + "' --system-language German --script ";
    const RunResult first = RunApp(common + "'" + script.string() + "'", "cd '" + dir + "' && ");
    ASSERT_EQ(first.status, 0) << first.output;
    const auto read = [&](const char* name) {
        std::ifstream in(folder.Path() / name);
        return nlohmann::json::parse(in);
    };
    const nlohmann::json menu = read("menu.json");
    EXPECT_EQ(menu["preferences"]["Language"], "Latvian") << "German device: Latvian interface";
    EXPECT_EQ(menu["screens"].back(), "MainMenu");

    const nlohmann::json playing = read("playing.json");
    EXPECT_EQ(playing["screens"].back(), "Play");
    const std::string time = playing["timeLabel"];
    EXPECT_EQ(time.rfind("0:10 / ", 0), 0u) << time;
    const nlohmann::json seeked = read("seeked.json");
    const std::string seekedTime = seeked["timeLabel"];
    EXPECT_EQ(seekedTime.rfind("1:0", 0), 0u)
        << "half of a track of two minutes or so: " << seekedTime;
    std::vector<std::string> events = seeked["analytics"];
    EXPECT_NE(std::find(events.begin(), events.end(), "PlayMenu-Imagination-3"), events.end());

    const nlohmann::json end = read("end.json");
    EXPECT_EQ(end["preferences"]["Language"], "Russian");
    EXPECT_EQ(end["preferences"]["FavDict"], "Imagination#QuickVerseSongStory#");

    // The second start finds the favourite and Russian again.
    const auto again = folder.Path() / "second.txt";
    std::ofstream(again) << "wait 2.5\nreport again.json\n";
    ASSERT_EQ(RunApp(common + "'" + again.string() + "'", "cd '" + dir + "' && ").status, 0);
    const nlohmann::json second = read("again.json");
    EXPECT_EQ(second["preferences"]["Language"], "Russian");
    bool count = false;
    for (const auto& label : second["labels"]) {
        count |=
            label["path"] == "UI/MainMenu/Cards/ButtonFavorite/Count" && label["text"] == "1 игра";
    }
    EXPECT_TRUE(count) << "the main menu counts the favourite";
}
