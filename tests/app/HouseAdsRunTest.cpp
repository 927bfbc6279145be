// The house ads of the real app binary, run headless from scripts against the real ad server
// with its sample campaign: what a person sees, what the server records, and what the device
// keeps from one run to the next.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AdServerProcess.h"
#include "support/AppProcess.h"
#include "support/TempFolder.h"

namespace {

using testing_support::RunResult;

// Both ads load while the start screen is up: a settle ends at the first frame with nothing in
// flight, which a load chain has where it waits a frame between requests; eight are more than
// the chains have such pauses.
constexpr const char* kLoadAds = "settle\nsettle\nsettle\nsettle\nsettle\nsettle\nsettle\nsettle\n";
// A game opened from the main menu, and back.
constexpr const char* kPlayAndBack = R"(tap UI/MainMenu/Cards/ButtonImagination
wait 0.5
tap UI/Selection/List/View/Grid/SongEntry#1
wait 0.5
tap UI/Play/Header/ButtonBack
wait 0.5
tap UI/Selection/Header/ButtonBack
wait 0.5
)";

constexpr const char* kBanner = "HouseAds/Canvas/Banner";
constexpr const char* kFullPicture = "HouseAds/Canvas/FullScreen/PictureFrame/Picture";

class HouseAdsRunTest : public ::testing::Test {
protected:
    testing_support::TempFolder serverFolder{"merrylarks-adserver"};
    testing_support::AdServerProcess server{serverFolder.Path()};
    testing_support::TempFolder data;

    void SetUp() override { ASSERT_TRUE(server.Ready()) << server.Output(); }

    // One run of the app on `data`, its files in a folder of the run's own.
    RunResult Run(const std::string& name, const std::string& script) {
        const auto folder = data.Path() / name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "script.txt") << script;
        return testing_support::RunApp(
            "--headless --language English --system-language English --data-dir '" +
                data.Path().string() + "' --ad-host " + server.Url() + " --script '" +
                (folder / "script.txt").string() + "'",
            "cd '" + folder.string() + "' && ");
    }
    nlohmann::json Report(const std::string& run, const std::string& name) {
        std::ifstream in(data.Path() / run / name);
        return nlohmann::json::parse(in);
    }
};

// The canvas entry of `path` in a report, or null.
nlohmann::json CanvasEntry(const nlohmann::json& report, const std::string& path) {
    for (const auto& entry : report["canvas"]) {
        if (entry["path"] == path) {
            return entry;
        }
    }
    return nullptr;
}

// Whether the picture at `path` is painted on the screen: it has its picture and is in sight.
bool Painted(const nlohmann::json& report, const std::string& path) {
    const nlohmann::json entry = CanvasEntry(report, path);
    return entry.is_object() && entry["picture"].is_array() && entry["inSight"] &&
           entry.contains("drawn");
}

// The numbers of the report's row for `app`: impressions, banners, full-screen ads, clicks.
std::vector<long> ReportRow(const std::string& report, const std::string& app) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        std::vector<long> numbers(4);
        if (words >> first && first == app &&
            words >> numbers[0] >> numbers[1] >> numbers[2] >> numbers[3]) {
            return numbers;
        }
    }
    return {};
}

}  // namespace

TEST_F(HouseAdsRunTest, BannerFullScreenAdClickHistoryAndCoolDownAcrossRuns) {
    // First run: the banner on the main menu; the full-screen ad on coming back from a game,
    // tapped; held back by its cool-down of 30 minutes until the virtual clock has run past it.
    const RunResult first = Run(
        "first", std::string(kLoadAds) + "wait 2.5\nreport menu.json\n" + kPlayAndBack +
                     "report full.json\ntap " + kFullPicture + "\nsettle\nsettle\n" +
                     "report tapped.json\n" + kPlayAndBack + "report cooling.json\nfast 1900\n" +
                     kPlayAndBack + "report again.json\nkey escape\n");
    ASSERT_EQ(first.status, 0) << first.output;

    const nlohmann::json menu = Report("first", "menu.json");
    EXPECT_TRUE(Painted(menu, kBanner)) << CanvasEntry(menu, kBanner);
    EXPECT_FALSE(Painted(menu, kFullPicture));

    const nlohmann::json full = Report("first", "full.json");
    ASSERT_TRUE(Painted(full, kFullPicture)) << CanvasEntry(full, kFullPicture);
    EXPECT_FALSE(Painted(full, kBanner)) << "the banner steps aside for the full-screen ad";
    const nlohmann::json cover = CanvasEntry(full, "HouseAds/Canvas/FullScreen");
    ASSERT_TRUE(cover.is_object());
    EXPECT_EQ(cover["rect"], (nlohmann::json{0, 0, 720, 1280})) << "it covers the screen";

    // The tap reported the click and opened the advertised app's link, and the ad went.
    const nlohmann::json tapped = Report("first", "tapped.json");
    EXPECT_FALSE(Painted(tapped, kFullPicture));
    EXPECT_TRUE(Painted(tapped, kBanner));
    EXPECT_NE(first.output.find("not opening https://play.google.com/store/apps/details?id="),
              std::string::npos)
        << first.output;

    EXPECT_FALSE(Painted(Report("first", "cooling.json"), kFullPicture)) << "cooling down";
    EXPECT_TRUE(Painted(Report("first", "again.json"), kFullPicture)) << "cool-down over";

    // Second run on the same device, within the cool-down: the history of advertised apps is
    // there, and no full-screen ad comes.
    const RunResult second = Run("second", std::string(kLoadAds) + "wait 2.5\nreport menu.json\n" +
                                               kPlayAndBack + "report back.json\n");
    ASSERT_EQ(second.status, 0) << second.output;
    const nlohmann::json secondMenu = Report("second", "menu.json");
    EXPECT_TRUE(Painted(secondMenu, kBanner));
    ASSERT_TRUE(secondMenu["preferences"].contains("HouseAdHistory")) << secondMenu["preferences"];
    const nlohmann::json history =
        nlohmann::json::parse(secondMenu["preferences"]["HouseAdHistory"].get<std::string>());
    ASSERT_EQ(history["appsAdvertised"].size(), 1u) << history;
    const std::string advertised = history["appsAdvertised"].begin().key();
    EXPECT_FALSE(Painted(Report("second", "back.json"), kFullPicture));

    // The second run read the history and kept it: a third finds it as the first left it.
    const RunResult third = Run("third", "report start.json\n");
    ASSERT_EQ(third.status, 0) << third.output;
    const nlohmann::json thirdStart = Report("third", "start.json");
    ASSERT_TRUE(thirdStart["preferences"].contains("HouseAdHistory"));
    EXPECT_EQ(nlohmann::json::parse(thirdStart["preferences"]["HouseAdHistory"].get<std::string>()),
              history);

    // The server's database: two full-screen impressions and the one click, for the app the
    // device's history names.
    const std::string report = server.Report();
    const std::vector<long> row = ReportRow(report, advertised);
    ASSERT_EQ(row.size(), 4u) << report;
    EXPECT_EQ(row[2], 2) << report;
    EXPECT_EQ(row[3], 1) << report;
}
