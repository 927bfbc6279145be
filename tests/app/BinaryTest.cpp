// The real merrylarks binary, run headless as a person or a script would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/ResetRegistry.h"
#include "engine/store/PreferenceStore.h"
#include "support/AppProcess.h"
#include "support/TempFolder.h"

using testing_support::RunApp;
using testing_support::RunResult;

// Runs the real binary through RunApp and judges it by what it leaves behind: its exit status, its
// output, its stored preferences, its JSON reports and its pictures. Longer tests write a script
// file first, run it with the working folder set to a temporary one so that relative names land
// there, and then parse the reports the script asked for. The exit status tells refusals apart: 2
// stands for a command line that is turned down, 1 for a script that is.
TEST(BinaryTest, HeadlessRunStoresTheStartLanguage) {
    // The store is reached through static calls, so it is shared by the whole test process; the
    // reset keeps an earlier test's state out of this one.
    engine::ResetRegistry::ResetAll();
    testing_support::TempFolder data;
    const RunResult run = RunApp("--headless --frames 30 --system-language German --data-dir '" +
                                 data.Path().string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    // Opened here on the folder the run was given, so the check reads what the run left on disk
    // and not anything it held in memory.
    engine::PreferenceStore::Open(data.Path());
    EXPECT_EQ(engine::PreferenceStore::GetString("Language"), "Latvian");
    engine::ResetRegistry::ResetAll();

    // The stored choice wins on the next start, whatever the device says.
    engine::PreferenceStore::Open(data.Path());
    engine::PreferenceStore::SetString("Language", "Russian");
    // Closed before the binary starts on the same folder, so that the two processes do not have
    // the store open at once.
    engine::PreferenceStore::Close();
    // An English device would get English on a fresh start, so Russian after this run can only
    // come from the stored choice.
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
    // The flag is added to the failure message because the loop would otherwise not say which one
    // the help leaves out.
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--system-language",
                             "--sheet-host", "--authoring"}) {
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    }

    const RunResult unknown = RunApp("--fly");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("unknown option --fly"), std::string::npos);

    // The address is well formed apart from its scheme, so the refusal must come from the http or
    // https rule.
    const RunResult badHost = RunApp("--headless --sheet-host ftp://127.0.0.1/");
    EXPECT_EQ(badHost.status, 2);
    EXPECT_NE(badHost.output.find("--sheet-host needs an http:// or https:// address"),
              std::string::npos)
        << badHost.output;

    const RunResult badFrames = RunApp("--headless --frames lots");
    EXPECT_EQ(badFrames.status, 2);
    EXPECT_NE(badFrames.output.find("--frames"), std::string::npos);

    // The second argument goes in front of the command. Here it takes both display variables away,
    // so no window can open even on a desktop machine, and the message has to point to --headless
    // instead. The exact status is left open.
    const RunResult windowed = RunApp("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_NE(windowed.status, 0);
    EXPECT_NE(windowed.output.find("--headless"), std::string::npos);
}

TEST(BinaryTest, AScriptDrivesARunAndABadLineFailsIt) {
    testing_support::TempFolder folder;
    const auto script = folder.Path() / "run.txt";
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the binary reads it.
    std::ofstream(script) << "wait 2\nreport state.json\n";
    const std::string common =
        "--data-dir '" + folder.Path().string() + "' --script '" + script.string() + "'";
    // The script names its report without a folder, so the run has to start inside the temporary
    // one for state.json to be found there.
    const RunResult good = RunApp(common, "cd '" + folder.Path().string() + "' && ");
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "state.json"));

    // Opening the file again empties it first, so the earlier script is gone. The first line is
    // valid, which shows that lines are counted from 1 and that the message names the bad one.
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
    // The first wait outlasts the start screen, which gives way to the main menu by itself; the
    // half-second waits give a screen change time to finish before the next tap. Entries are
    // numbered from 0, so SongEntry#3 is the fourth song, and the same 3 returns in the analytics
    // event checked below.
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
    // Ends with the script flag so that each start can add its own file. Both starts share the
    // data folder and the German device.
    const std::string common = "--data-dir '" + dir + "' --system-language German --script ";
    const RunResult first = RunApp(common + "'" + script.string() + "'", "cd '" + dir + "' && ");
    ASSERT_EQ(first.status, 0) << first.output;
    // Parsing throws when a report is missing or broken, which fails the test at that point.
    const auto read = [&](const char* name) {
        std::ifstream in(folder.Path() / name);
        return nlohmann::json::parse(in);
    };
    const nlohmann::json menu = read("menu.json");
    EXPECT_EQ(menu["preferences"]["Language"], "Latvian") << "German device: Latvian interface";
    // The last entry of the list is taken as the screen in front.
    EXPECT_EQ(menu["screens"].back(), "MainMenu");

    const nlohmann::json playing = read("playing.json");
    EXPECT_EQ(playing["screens"].back(), "Play");
    const std::string time = playing["timeLabel"];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Ten seconds of playing must show as 0:10, while the track's full length after the slash is
    // left open.
    EXPECT_EQ(time.rfind("0:10 / ", 0), 0u) << time;
    const nlohmann::json seeked = read("seeked.json");
    const std::string seekedTime = seeked["timeLabel"];
    // Accepts 1:00 to 1:09. A track of 2:00 dragged to its half stands at 60 s, and the one-second
    // wait brings it to 1:01.
    EXPECT_EQ(seekedTime.rfind("1:0", 0), 0u)
        << "half of a track of two minutes or so: " << seekedTime;
    std::vector<std::string> events = seeked["analytics"];
    EXPECT_NE(std::find(events.begin(), events.end(), "PlayMenu-Imagination-3"), events.end());

    const nlohmann::json end = read("end.json");
    EXPECT_EQ(end["preferences"]["Language"], "Russian");
    // One favourite is stored as its kind and its song name, each followed by a # sign.
    EXPECT_EQ(end["preferences"]["FavDict"], "Imagination#QuickVerseSongStory#");

    // The second start finds the favourite and Russian again.
    const auto again = folder.Path() / "second.txt";
    std::ofstream(again) << "wait 2.5\nreport again.json\n";
    ASSERT_EQ(RunApp(common + "'" + again.string() + "'", "cd '" + dir + "' && ").status, 0);
    const nlohmann::json second = read("again.json");
    EXPECT_EQ(second["preferences"]["Language"], "Russian");
    bool count = false;
    for (const auto& label : second["labels"]) {
        // Collected with |= so that a label after the match cannot clear it. The text proves two
        // things at once: the count is 1, and the interface is in Russian.
        count |=
            label["path"] == "UI/MainMenu/Cards/ButtonFavorite/Count" && label["text"] == "1 игра";
    }
    EXPECT_TRUE(count) << "the main menu counts the favourite";
}

namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Compares the first eight bytes with the PNG signature. A missing file or one shorter than eight
// bytes leaves the stream failed, so it counts as no PNG; binary mode keeps the line-ending bytes
// of the signature as they are.
bool IsPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[8] = {};
    in.read(head, 8);
    return in && std::string(head, 8) == "\x89PNG\r\n\x1a\n";
}

// A rectangle of a report, [left, top, width, height] in screen pixels.
struct Rect {
    double left, top, right, bottom;
    // Turns sizes into edges: [10, 20, 100, 50] becomes left 10, top 20, right 110, bottom 70.
    explicit Rect(const nlohmann::json& r)
        : left(r[0]),
          top(r[1]),
          right(r[0].get<double>() + r[2].get<double>()),
          bottom(r[1].get<double>() + r[3].get<double>()) {}
    // Takes four edges, not a width and a height, so a caller has to work out the right and bottom
    // edges first.
    Rect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    // Allows half a pixel of rounding on each side: a left edge of 131.6 is still inside an area
    // that begins at 132.
    bool Inside(const Rect& o) const {
        return left >= o.left - 0.5 && top >= o.top - 0.5 && right <= o.right + 0.5 &&
               bottom <= o.bottom + 0.5;
    }
    // Both axes must share more than half a pixel. Boxes that only touch do not overlap, nor do
    // two where one ends at 100.4 and the other begins at 100.
    bool Overlaps(const Rect& o) const {
        return right > o.left + 0.5 && left < o.right - 0.5 && bottom > o.top + 0.5 &&
               top < o.bottom - 0.5;
    }
};

}  // namespace

TEST(BinaryTest, FlagsAndScriptsThatCannotWorkAreRefused) {
    testing_support::TempFolder folder;
    const std::string dir = folder.Path().string();
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    };
    // Insets go left, top, right, bottom. 400 + 400 is more than the width of 720, and 700 + 600
    // more than the height of 1280, so those two leave no room. The rows with 2147483647 and 16385
    // leave none either, but must be refused for the values themselves; adding the two largest
    // would overflow an int.
    const Case cases[] = {
        {"--headless --screenshot --headless", 2,
         "--screenshot needs a value, not the flag --headless"},
        {"--headless --data-dir --frames 3", 2, "--data-dir needs a value, not the flag --frames"},
        {"--headless --frames 3 --screenshot shot.jpg", 2,
         "--screenshot saves PNG pictures only: give a name ending in .png, not \"shot.jpg\""},
        {"--tour out --data-dir data", 2, "--tour starts from a fresh data folder of its own"},
        {"--safe-area 400,0,400,0", 2, "--safe-area leaves no room on a 720x1280 screen"},
        {"--data-dir data --script '" + dir + "'", 1, dir + ": a folder, not a script file"},
        {"--data-dir data --script none.txt", 1, "none.txt: no such file"},
        {"--safe-area 2147483647,0,2147483647,0", 2, "--safe-area needs four insets"},
        {"--safe-area 0,0,0,16385", 2, "--safe-area needs four insets"},
        {"--safe-area 0,700,0,600", 2, "--safe-area leaves no room on a 720x1280 screen"},
        {"--data-dir data --script /dev/zero", 1, "/dev/zero: not a regular file, so not a script"},
        {"--data-dir data --script long.txt", 1,
         "long.txt: line 2: longer than 4096 bytes: not a script line"},
    };
    std::ofstream(folder.Path() / "long.txt") << "wait 0\n" << std::string(5000, 'x') << "\n";
    for (const Case& c : cases) {
        // Started in the temporary folder, so that data, out, shot.jpg and none.txt all mean names
        // in there.
        const RunResult run = RunApp(c.arguments, "cd '" + dir + "' && ");
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("merrylarks: " + c.says), std::string::npos)
            << c.arguments << "\n"
            << run.output;
    }
    // A refused command line must stop before it writes anything, so neither the picture nor the
    // tour's folder may exist.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "shot.jpg"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out")) << "no tour ran";
}

// What --help shows a script can say runs, as it stands, on a fresh start.
TEST(BinaryTest, TheHelpsScriptExamplesRunAsTheyStand) {
    testing_support::TempFolder folder;
    const RunResult help = RunApp("--help");
    std::string script;
    // The examples come from the program's own list, so the help text and this script cannot drift
    // apart. They are joined in order into one script, so each has to leave the app where the next
    // can go on.
    for (const std::string& example : CommandLine::ScriptExamples()) {
        EXPECT_NE(help.output.find(example), std::string::npos) << example;
        script += example + "\n";
    }
    std::ofstream(folder.Path() / "examples.txt") << script;
    const RunResult run =
        RunApp("--data-dir data --script examples.txt", "cd '" + folder.Path().string() + "' && ");
    ASSERT_EQ(run.status, 0) << run.output;
    // The placeholder names of the examples are used literally as file names.
    EXPECT_TRUE(IsPng(folder.Path() / "NAME.png"));
    const nlohmann::json report = ReadJson(folder.Path() / "FILE.json");
    EXPECT_EQ(report["screens"].back(), "Play");
    const std::vector<std::string> events = report["analytics"];
    EXPECT_NE(std::find(events.begin(), events.end(), "PlayMenu-Imagination-3"), events.end());
}

// With a notch or rounded corners, every screen's edge controls (headers, footers, the
// player) keep inside the safe area, and clear of what the screen shows between them.
TEST(BinaryTest, EdgeControlsKeepInsideTheSafeArea) {
    struct Case {
        int width, height;
        int left, top, right, bottom;
    };
    // Covers tall and wide screens, with and without insets. The second row leaves a height of
    // 1280 - 132 - 68 = 1080; the fourth has insets on the left, right and bottom and leaves 1060
    // by 678.
    const Case cases[] = {
        {720, 1280, 0, 0, 0, 0},     {720, 1280, 0, 132, 0, 68}, {1080, 1920, 0, 150, 0, 100},
        {1280, 720, 132, 0, 88, 42}, {1280, 720, 0, 0, 0, 0},    {2400, 1080, 0, 90, 120, 60},
    };
    testing_support::TempFolder folder;
    const std::string dir = folder.Path().string();
    // One run reports four screens. The song is playing when play.json is written, so the player
    // is measured in use.
    std::ofstream(folder.Path() / "edges.txt") << "wait 2.5\n"
                                                  "report menu.json\n"
                                                  "tap UI/MainMenu/Cards/ButtonGumption\n"
                                                  "wait 0.5\n"
                                                  "report selection.json\n"
                                                  "tap UI/Selection/List/View/Grid/SongEntry#0\n"
                                                  "wait 0.5\n"
                                                  "tap UI/Play/Player/ButtonPlay\n"
                                                  "wait 3\n"
                                                  "report play.json\n"
                                                  "tap UI/Play/Header/ButtonBack\n"
                                                  "wait 0.5\n"
                                                  "tap UI/Selection/Header/ButtonBack\n"
                                                  "wait 0.5\n"
                                                  "tap UI/MainMenu/Footer/ButtonCredits\n"
                                                  "wait 0.5\n"
                                                  "report credits.json\n";
    for (const Case& c : cases) {
        const std::string screen = std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::string insets = std::to_string(c.left) + "," + std::to_string(c.top) + "," +
                                   std::to_string(c.right) + "," + std::to_string(c.bottom);
        SCOPED_TRACE(screen + " with insets " + insets);
        // Without this, a later size would start with what the run before it stored, not as a
        // first start. On the first pass there is nothing to remove, which is no error.
        std::filesystem::remove_all(folder.Path() / "data");
        const RunResult run = RunApp(
            "--screen " + screen + " --safe-area " + insets + " --data-dir data --script edges.txt",
            "cd '" + dir + "' && ");
        ASSERT_EQ(run.status, 0) << run.output;
        // For 1280x720 with insets 132,0,88,42 the edges are left 132, top 0, right 1192 and
        // bottom 678.
        const Rect safe(c.left, c.top, c.width - c.right, c.height - c.bottom);
        for (const char* name : {"menu.json", "selection.json", "play.json", "credits.json"}) {
            const nlohmann::json report = ReadJson(folder.Path() / name);
            std::vector<std::pair<std::string, Rect>> edges;
            std::vector<std::pair<std::string, Rect>> content;
            for (const char* kind : {"labels", "sprites", "widgets"}) {
                for (const auto& entry : report[kind]) {
                    const std::string path = entry["path"];
                    // Tested before the other two kinds, so a clipped entry inside a header,
                    // footer or player still counts as an edge control.
                    if (path.find("/Header/") != std::string::npos ||
                        path.find("/Footer/") != std::string::npos ||
                        path.find("/Player/") != std::string::npos) {
                        edges.emplace_back(path, Rect(entry["rect"]));
                    } else if (path.find("/Cards/") != std::string::npos &&
                               path.ends_with("/Frame")) {
                        content.emplace_back(path, Rect(entry["rect"]));
                    } else if (entry.contains("clip")) {
                        // Something in a scrolling view may reach far beyond what is seen, so the
                        // window it is clipped to is compared, not its own rectangle.
                        content.emplace_back(path + " (its window)", Rect(entry["clip"]));
                    }
                }
            }
            // Keeps the loops below from passing on a report in which no edge control was found.
            EXPECT_GE(edges.size(), 3u) << name;
            for (const auto& [path, rect] : edges) {
                EXPECT_TRUE(rect.Inside(safe)) << name << ": " << path;
                for (const auto& [other, box] : content) {
                    EXPECT_FALSE(rect.Overlaps(box)) << name << ": " << path << " on " << other;
                }
            }
        }
    }
}

// Each tour is a first start: nothing chosen, nothing marked, whatever the tours before did,
// and its data folder is gone afterwards.
TEST(BinaryTest, EveryTourStartsFromAFreshDataFolder) {
    testing_support::TempFolder folder;
    // The runs get a temporary folder of their own, so anything a tour leaves there can be seen
    // and belongs to no other program.
    const std::filesystem::path temp = folder.Path() / "tmp";
    std::filesystem::create_directories(temp);
    // HOME and XDG_DATA_HOME point into the test's folder too, which keeps a run away from the
    // real user's data.
    const std::string environment = "cd '" + folder.Path().string() + "' && env TMPDIR='" +
                                    temp.string() + "' HOME='" + folder.Path().string() +
                                    "' XDG_DATA_HOME='" + folder.Path().string() + "' ";
    // Two rounds are needed: the first ends in Russian, so a choice carried over would show in the
    // play.json of the second, where English is expected.
    for (int tour = 0; tour < 2; ++tour) {
        SCOPED_TRACE("tour " + std::to_string(tour + 1));
        const RunResult run = RunApp("--tour out --system-language English", environment);
        ASSERT_EQ(run.status, 0) << run.output;
        const nlohmann::json play = ReadJson(folder.Path() / "out" / "play.json");
        EXPECT_EQ(play["preferences"]["Language"], "English");
        EXPECT_EQ(play["preferences"]["FavDict"], "Imagination#QuickVerseSongStory#");
        EXPECT_EQ(ReadJson(folder.Path() / "out" / "end.json")["preferences"]["Language"],
                  "Russian");
        EXPECT_TRUE(std::filesystem::is_empty(temp)) << "the tour's data folder is left behind";
    }
}
