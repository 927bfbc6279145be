// Every screen of the real app in three languages on eight kinds of device, as shots and
// reports: no control outside the safe area, no button on another, no text past its box.
// The shots stay in the build folder (screen-matrix/<device>/) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"

namespace {

namespace fs = std::filesystem;

// The insets are pixels taken off the edges of the unturned screen. They default to 0, so a plain
// device needs just a name and a size.
struct Device {
    const char* name;
    int width, height;
    int left = 0, top = 0, right = 0, bottom = 0;  // the safe area's insets
};

// The order matters, since the test pairs the run at index i with the device at index i. The names
// become folder names and have to differ. The notched phone's insets leave 0, 96 - 720, 1232 as
// its safe area.
const Device kDevices[] = {
    {"phone", 720, 1280},       {"notched-phone", 720, 1280, 0, 96, 0, 48},
    {"tablet", 1536, 2048},     {"tall-phone", 1080, 2520},
    {"wide-phone", 2520, 1080}, {"square", 1080, 1080},
    {"small-phone", 480, 800},  {"large-phone", 1440, 3200},
};

// These words go both into the script's language command and into the names of the shots and
// reports.
const char* const kLanguages[] = {"English", "Latvian", "Russian"};

// A shot and a report of the screen, named `name`.
std::string Look(const std::string& name) {
    // Each command ends with a line break, so the pieces of the script can be joined without a
    // separator.
    return "shot " + name + ".png\nreport " + name + ".json\n";
}

// Every screen in every language, then a quarter turn.
std::string Script() {
    // The start screen is shot after half a second. The longer wait that follows comes before the
    // first language's tap, which needs the main menu to be there.
    std::string script = "wait 0.5\n" + Look("start") + "wait 2.5\n";
    // One pass is a closed walk that begins and ends on the main menu. A step added without its
    // way back would leave the later taps, and the next language, on the wrong screen.
    for (const std::string language : kLanguages) {
        script += "language " + language + "\nwait 0.5\n" + Look(language + "-menu");
        script +=
            "tap UI/MainMenu/Cards/ButtonImagination\nwait 0.5\n" + Look(language + "-selection");
        script +=
            "tap UI/Selection/List/View/Grid/SongEntry#3\nwait 0.5\n"
            "tap UI/Play/Player/ButtonPlay\nwait 2\n" +
            Look(language + "-play");
        script += "tap UI/Play/Player/ButtonNextGames\nwait 0.5\n" + Look(language + "-next");
        // Two steps back are needed here, from the play screen to the selection and from there to
        // the main menu.
        script +=
            "tap UI/Play/Header/ButtonBack\nwait 0.5\n"
            "tap UI/Selection/Header/ButtonBack\nwait 0.5\n"
            "tap UI/MainMenu/Cards/ButtonFavorite\nwait 0.5\n" +
            Look(language + "-favourites");
        script +=
            "tap UI/Selection/Header/ButtonBack\nwait 0.5\n"
            "tap UI/MainMenu/Footer/ButtonCredits\nwait 0.5\n" +
            Look(language + "-credits");
        script +=
            "tap UI/Credits/Header/ButtonBack\nwait 0.5\n"
            "tap UI/MainMenu/Footer/ButtonOptions\nwait 0.5\n" +
            Look(language + "-settings");
        script += "tap UI/Settings/ButtonClose\nwait 0.5\n";
    }
    // The turn comes last, so the reports before it are measured upright. The menu is then still
    // in the last language of the list, and CheckReport learns of the turn from the "turned" in
    // the name.
    script += "rotate\nwait 0.5\n" + Look("turned-menu");
    return script;
}

struct Box {
    double left, top, right, bottom;
    // A report gives left, top, width and height, while a Box keeps its four edges: [10, 20, 100,
    // 50] becomes 10, 20 - 110, 70.
    static Box Of(const nlohmann::json& r) {
        return {r[0], r[1], r[0].get<double>() + r[2].get<double>(),
                r[1].get<double>() + r[3].get<double>()};
    }
    // One pixel of slack on each side absorbs rounding: against a right edge of 720, 721 still
    // fits and 722 does not.
    bool Inside(const Box& o) const {
        return left >= o.left - 1 && top >= o.top - 1 && right <= o.right + 1 &&
               bottom <= o.bottom + 1;
    }
    // Boxes that touch or share a single pixel do not count as overlapping: one ending at 101 is
    // clear of one starting at 100, one ending at 102 is not.
    bool Overlaps(const Box& o) const {
        return right > o.left + 1 && left < o.right - 1 && bottom > o.top + 1 && top < o.bottom - 1;
    }
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.top << " - " << b.right << ", " << b.bottom << "]";
}

// What fills the screen behind everything, or only shades a list's edge; the start screen's
// tap-anywhere area.
bool Decor(const std::string& path) {
    // The whole path has to match, so what lies under UI/Start is still checked.
    if (path == "UI/Start") {
        return true;
    }
    // These match at any place in the path. "/Fade/" with its closing slash takes what lies below
    // a Fade object, while "/Cover" also takes names that merely begin that way.
    for (const char* part : {"UI/Background", "Pattern", "/Cover", "/Fade/"}) {
        if (path.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The screen a path belongs to: "UI/Play/Header/Title" is on "Play".
std::string ScreenOf(const std::string& path) {
    // With no second slash the rest of the path is returned, "Start" for "UI/Start". With no slash
    // at all, npos + 1 wraps to 0 and the whole path comes back.
    const std::size_t start = path.find('/') + 1;
    return path.substr(start, path.find('/', start) - start);
}

void CheckReport(const Device& device, const std::string& name, const nlohmann::json& report,
                 bool turned) {
    SCOPED_TRACE(std::string(device.name) + " " + name);
    // The device table describes the unturned screen, so a turn swaps the sides and moves the
    // insets round. The notched phone becomes 1280 x 720 with the safe area 96, 0 - 1232, 720.
    const int width = turned ? device.height : device.width;
    const int height = turned ? device.width : device.height;
    // A turn takes the notch to the left side.
    const Box safe = turned ? Box{double(device.top), double(device.right),
                                  double(width - device.bottom), double(height - device.left)}
                            : Box{double(device.left), double(device.top),
                                  double(width - device.right), double(height - device.bottom)};
    std::vector<std::pair<std::string, Box>> frames;
    int checked = 0;
    for (const char* kind : {"labels", "sprites", "widgets"}) {
        for (const nlohmann::json& entry : report[kind]) {
            const std::string path = entry["path"];
            // An entry that does not say whether it is in sight is taken as out of sight and
            // skipped.
            if (!entry.contains("rect") || !entry.value("inSight", false) || Decor(path)) {
                continue;
            }
            const Box rect = Box::Of(entry["rect"]);
            // In a list, the list's window keeps to the safe area; its rows scroll under it.
            const Box shown = entry.contains("clip") ? Box::Of(entry["clip"]) : rect;
            EXPECT_TRUE(shown.Inside(safe)) << path << " " << shown << " outside " << safe;
            ++checked;
            // The Frame entries stand for the buttons in the overlap check below. Those in a list
            // are left out, since a row's full box can reach beyond the list's window.
            if (path.ends_with("/Frame") && !entry.contains("clip")) {
                frames.emplace_back(path, rect);
            }
            if (entry.contains("printedSize") && !entry.value("text", std::string()).empty()) {
                // The text is measured against the entry's own box, not the clipped one, so a row
                // half scrolled away is not reported as too small for its text.
                const double printedWidth = entry["printedSize"][0];
                const double printedHeight = entry["printedSize"][1];
                EXPECT_LE(printedWidth, rect.right - rect.left + 1)
                    << path << ": \"" << entry["text"] << "\" runs past its box";
                EXPECT_LE(printedHeight, rect.bottom - rect.top + 1)
                    << path << ": \"" << entry["text"] << "\" runs below its box";
            }
        }
    }
    // A blank screen would break none of the rules above, so a report has to bring at least three
    // checked entries to pass.
    EXPECT_GE(checked, 3);
    // Starting at i + 1 compares each pair once and never a frame with itself. Frames of different
    // screens are not compared, as they may take up the same place.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            if (ScreenOf(frames[i].first) == ScreenOf(frames[j].first)) {
                EXPECT_FALSE(frames[i].second.Overlaps(frames[j].second))
                    << frames[i].first << " " << frames[i].second << " on " << frames[j].first
                    << " " << frames[j].second;
            }
        }
    }
}

TEST(ScreenMatrixTest, EveryScreenFitsEveryDeviceInEveryLanguage) {
    const fs::path matrix = fs::path(MERRYLARKS_BUILD_DIR) / "screen-matrix";
    // Reports left from an earlier run would otherwise be found by the folder loop below and
    // checked as if they were new.
    fs::remove_all(matrix);
    const std::string script = Script();
    // One run per device, all at once.
    std::vector<std::unique_ptr<testing_support::ChildProcess>> runs;
    for (const Device& device : kDevices) {
        const fs::path folder = matrix / device.name;
        fs::create_directories(folder);
        // The unnamed stream closes at the end of this statement, so the script is completely
        // written before the run that reads it is started.
        std::ofstream(folder / "screens.txt") << script;
        const std::string size = std::to_string(device.width) + "x" + std::to_string(device.height);
        std::vector<std::string> arguments = {
            "--screen", size, "--data-dir", (folder / "data").string(), "--script", "screens.txt"};
        // The option is added just for a device with an inset, in the order left, top, right,
        // bottom: "0,96,0,48" for the notched phone.
        if (device.left || device.top || device.right || device.bottom) {
            arguments.insert(
                arguments.end(),
                {"--safe-area", std::to_string(device.left) + "," + std::to_string(device.top) +
                                    "," + std::to_string(device.right) + "," +
                                    std::to_string(device.bottom)});
        }
        runs.push_back(std::make_unique<testing_support::ChildProcess>(
            MERRYLARKS_BINARY, testing_support::AppArguments(arguments), folder));
    }
    // Waiting in turn costs little, because the runs go on side by side. A failed ASSERT ends the
    // whole test, so the devices after it are not checked.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Device& device = kDevices[i];
        testing_support::ChildProcess& run = *runs[i];
        ASSERT_TRUE(run.WaitForExit(240)) << device.name << ": " << run.Output();
        // WEXITSTATUS has a meaning just for a process that ended by itself, so WIFEXITED is asked
        // first.
        ASSERT_TRUE(WIFEXITED(run.WaitStatus()) && WEXITSTATUS(run.WaitStatus()) == 0)
            << device.name << ": " << run.Output();
        const fs::path folder = matrix / device.name;
        // The loop does not go down into subfolders, so the app's own data folder is left alone,
        // and the extension sorts out the shots and the script.
        for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
            if (file.path().extension() != ".json") {
                continue;
            }
            std::ifstream in(file.path());
            const nlohmann::json report = nlohmann::json::parse(in);
            const std::string name = file.path().stem().string();
            CheckReport(device, name, report, name.starts_with("turned"));
        }
    }
}

}  // namespace
