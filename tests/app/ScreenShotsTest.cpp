// Every screen of the real app, driven through as a person would (three games marked, a track
// played to its end, the settings changed), in every language on a tall and a wide screen,
// with the house ads of the real ad server on the sample campaign (the banner on the main
// menu, the full-screen ad back from the first game).
// The shots go into the build tree for people to look at, shots/<screen>-<language>-<shape>.png
// with what each shows in shots/reports/, and are checked for what a person would find wrong:
// empty lists, no lit sentence, texts missing or shrunk too far, the wrong language.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ReadAlong.h"
#include "app/ResourceFolders.h"
#include "backend/sdl/PictureDecoder.h"
#include "engine/render/Image.h"
#include "support/AdServerProcess.h"
#include "support/AppProcess.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/TextLayout.h"

namespace {

struct ShotsCase {
    const char* shape;
    int width;
    int height;
    const char* language;
};

// The way through the app; "@" stands for "-<language>-<shape>" in the file names.
// The house ads load while the start screen is up (a settle ends where a load chain waits a
// frame with nothing in flight: eight are more than the chains have); back from the first game
// the full-screen ad shows, and later returns find it cooling down.
constexpr const char* kWalk = R"(wait 0.5
shot Start@.png
report reports/Start@.json
settle
settle
settle
settle
settle
settle
settle
settle
wait 2
tap UI/MainMenu/Cards/ButtonGumption
wait 0.5
shot Selection-Gumption@.png
report reports/Selection-Gumption@.json
tap UI/Selection/List/View/Grid/SongEntry#1
wait 0.5
tap UI/Play/Header/ButtonFavorite
tap UI/Play/Header/ButtonBack
wait 0.5
tap UI/Selection/Header/ButtonBack
wait 0.5
shot FullScreenAd@.png
report reports/FullScreenAd@.json
tap HouseAds/Canvas/FullScreen/CloseFrame/ButtonClose
wait 0.5
tap UI/MainMenu/Cards/ButtonEducation
wait 0.5
shot Selection-Education@.png
report reports/Selection-Education@.json
tap UI/Selection/List/View/Grid/SongEntry#12
wait 0.5
tap UI/Play/Header/ButtonFavorite
tap UI/Play/Header/ButtonBack
wait 0.5
tap UI/Selection/Header/ButtonBack
wait 0.5
tap UI/MainMenu/Cards/ButtonImagination
wait 0.5
shot Selection-Imagination@.png
report reports/Selection-Imagination@.json
tap UI/Selection/List/View/Grid/SongEntry#3
wait 0.5
tap UI/Play/Player/ButtonNextGames
wait 0.5
shot Play-NextGames@.png
report reports/Play-NextGames@.json
tap UI/Play/Player/ButtonNextGames
wait 0.5
tap UI/Play/Player/ButtonPlay
wait 0.25
shot Play-0s@.png
report reports/Play-0s@.json
wait 45
shot Play-45s@.png
report reports/Play-45s@.json
wait 200
shot Play-end@.png
report reports/Play-end@.json
tap UI/Play/Header/ButtonFavorite
tap UI/Play/Header/ButtonBack
wait 0.5
tap UI/Selection/Header/ButtonBack
wait 0.5
shot MainMenu@.png
report reports/MainMenu@.json
tap UI/MainMenu/Cards/ButtonFavorite
wait 0.5
shot Selection-Favourites@.png
report reports/Selection-Favourites@.json
tap UI/Selection/Header/ButtonBack
wait 0.5
tap UI/MainMenu/Footer/ButtonCredits
wait 0.5
shot Credits@.png
report reports/Credits@.json
tap UI/Credits/Header/ButtonBack
wait 0.5
tap UI/MainMenu/Footer/ButtonOptions
wait 0.5
shot Settings@.png
report reports/Settings@.json
tap UI/Settings/ButtonSound
tap UI/Settings/ButtonMusic
wait 0.5
shot Settings-SwitchedOff@.png
report reports/Settings-SwitchedOff@.json
)";

const char* const kScreens[] = {"Start",
                                "Selection-Gumption",
                                "FullScreenAd",
                                "Selection-Education",
                                "Selection-Imagination",
                                "Play-NextGames",
                                "Play-0s",
                                "Play-45s",
                                "Play-end",
                                "MainMenu",
                                "Selection-Favourites",
                                "Credits",
                                "Settings",
                                "Settings-SwitchedOff"};

std::string Replace(std::string text, const std::string& tag) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        text.replace(at, 1, tag);
        at += tag.size();
    }
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// The titles of a list's entries (`list`, a path prefix) that are in sight.
std::vector<std::string> EntriesInSight(const nlohmann::json& report, const std::string& list) {
    std::vector<std::string> titles;
    for (const auto& label : report["labels"]) {
        const std::string path = label["path"];
        if (StartsWith(path, list) && EndsWith(path, "/LabelTitle") && label["inSight"]) {
            titles.push_back(label["text"]);
        }
    }
    return titles;
}

// How many whole rows the list's window has room for, from the rows' pitch in the report.
std::size_t RowsThatFit(const nlohmann::json& report, const std::string& list) {
    std::vector<double> tops;
    double window = 0;
    for (const auto& label : report["labels"]) {
        const std::string path = label["path"];
        if (StartsWith(path, list) && EndsWith(path, "/LabelTitle") && label.contains("clip")) {
            tops.push_back(label["rect"][1]);
            window = label["clip"][3];
        }
    }
    if (tops.size() < 2) {
        return 0;
    }
    return static_cast<std::size_t>(window / (tops[1] - tops[0]));
}

const nlohmann::json* Find(const nlohmann::json& report, const char* kind,
                           const std::string& path) {
    for (const auto& entry : report[kind]) {
        if (entry["path"] == path) {
            return &entry;
        }
    }
    return nullptr;
}

// Pixels of the read-along highlight inside the text view's window in the shot.
int LitPixels(const std::filesystem::path& shot, const nlohmann::json& report) {
    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto image = sdl::DecodePicture(bytes);
    const nlohmann::json* text = Find(report, "labels", "UI/Play/TextView/View/Text");
    if (!image || !text || !text->contains("clip")) {
        return -1;
    }
    const std::string hex = ReadAlong::kHighlightColor;
    const int lit[3] = {std::stoi(hex.substr(0, 2), nullptr, 16),
                        std::stoi(hex.substr(2, 2), nullptr, 16),
                        std::stoi(hex.substr(4, 2), nullptr, 16)};
    const auto& clip = (*text)["clip"];
    const int left = std::max(0, static_cast<int>(clip[0].get<double>()));
    const int top = std::max(0, static_cast<int>(clip[1].get<double>()));
    const int right =
        std::min(image->Width(), static_cast<int>(clip[0].get<double>() + clip[2].get<double>()));
    const int bottom =
        std::min(image->Height(), static_cast<int>(clip[1].get<double>() + clip[3].get<double>()));
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p =
                &image->Pixels()[(static_cast<std::size_t>(y) * image->Width() + x) * 4];
            count +=
                std::abs(p[0] - lit[0]) + std::abs(p[1] - lit[1]) + std::abs(p[2] - lit[2]) < 30;
        }
    }
    return count;
}

// The place of a report entry as [left, top, right, bottom].
std::array<double, 4> Edges(const nlohmann::json& place) {
    const double left = place[0];
    const double top = place[1];
    return {left, top, left + place[2].get<double>(), top + place[3].get<double>()};
}

bool Overlap(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    return a[2] > b[0] && a[0] < b[2] && a[3] > b[1] && a[1] < b[3];
}

bool Inside(const std::array<double, 4>& inner, const std::array<double, 4>& outer) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] &&
           inner[3] <= outer[3];
}

// The banner is painted whole on the screen, clear of every card and footer button of the main
// menu; the full-screen ad's picture and close button are painted whole and apart.
void CheckHouseAds(const nlohmann::json& menu, const nlohmann::json& full, const ShotsCase& c) {
    const std::array<double, 4> screen{0, 0, static_cast<double>(c.width),
                                       static_cast<double>(c.height)};
    const auto painted = [](const nlohmann::json& report, const std::string& path) {
        const nlohmann::json* entry = Find(report, "canvas", path);
        return entry && entry->contains("drawn") ? Edges((*entry)["drawn"])
                                                 : std::array<double, 4>{};
    };
    const auto banner = painted(menu, "HouseAds/Canvas/Banner");
    ASSERT_GT(banner[2] - banner[0], 100) << "no banner on the main menu";
    EXPECT_TRUE(Inside(banner, screen));
    const auto bannerClose = painted(menu, "HouseAds/Canvas/Banner/ButtonClose/Round");
    EXPECT_TRUE(Inside(bannerClose, screen));
    for (const char* kind : {"labels", "sprites", "widgets"}) {
        for (const auto& entry : menu[kind]) {
            const std::string path = entry["path"];
            if ((StartsWith(path, "UI/MainMenu/Cards/") ||
                 StartsWith(path, "UI/MainMenu/Footer/")) &&
                entry.contains("rect")) {
                EXPECT_FALSE(Overlap(banner, Edges(entry["rect"]))) << path;
                EXPECT_FALSE(Overlap(bannerClose, Edges(entry["rect"]))) << path;
            }
        }
    }
    const auto picture = painted(full, "HouseAds/Canvas/FullScreen/PictureFrame/Picture");
    const auto close = painted(full, "HouseAds/Canvas/FullScreen/CloseFrame/ButtonClose/Round");
    ASSERT_GT(picture[2] - picture[0], 200) << "no full-screen ad back from the first game";
    EXPECT_TRUE(Inside(picture, screen));
    EXPECT_TRUE(Inside(close, screen));
    EXPECT_FALSE(Overlap(picture, close));
    // The picture is portrait: upright on either shape, and on a wide screen as tall as the
    // screen allows (the close button keeps to a column at the side there).
    const double width = picture[2] - picture[0];
    const double height = picture[3] - picture[1];
    EXPECT_GT(height, width * 1.5) << "the picture stands upright";
    if (c.width > c.height) {
        EXPECT_GT(height, 0.9 * c.height) << "the wide ad's picture fills the screen's height";
    }
    EXPECT_EQ(Find(full, "canvas", "HouseAds/Canvas/Banner"), nullptr)
        << "the banner steps aside for the full-screen ad";
}

class ScreenShotsTest : public ::testing::TestWithParam<ShotsCase> {};

}  // namespace

TEST_P(ScreenShotsTest, EveryScreenOfTheRealApp) {
    const ShotsCase& c = GetParam();
    const std::string tag = std::string("-") + c.language + "-" + c.shape;
    const std::filesystem::path shots = std::filesystem::path(MERRYLARKS_BUILD_DIR) / "shots";
    std::filesystem::create_directories(shots / "reports");
    // Shots of this language and shape from earlier builds go, so none is left over.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(shots)) {
        const std::string name = entry.path().filename().string();
        if (EndsWith(name, tag + ".png") || EndsWith(name, tag + ".json")) {
            std::filesystem::remove(entry.path());
        }
    }
    testing_support::TempFolder data;
    testing_support::AdServerProcess adServer(data.Path());
    ASSERT_TRUE(adServer.Ready()) << adServer.Output();
    const auto script = data.Path() / "walk.txt";
    std::ofstream(script) << Replace(kWalk, tag);
    const testing_support::RunResult run = testing_support::RunApp(
        "--screen " + std::to_string(c.width) + "x" + std::to_string(c.height) + " --language " +
            c.language + " --system-language English --data-dir '" + data.Path().string() +
            "' --ad-host " + adServer.Url() + " --script '" + script.string() + "'",
        "cd '" + shots.string() + "' && ");
    ASSERT_EQ(run.status, 0) << run.output.substr(
        run.output.size() > 2000 ? run.output.size() - 2000 : 0);

    // The language's own texts, to compare the screens with.
    testing_support::HeadlessWorld world;
    UseAppResourceFolders();
    toolkit::LocalizationTable::SetLanguage(c.language);

    std::map<std::string, nlohmann::json> reports;
    for (const char* screen : kScreens) {
        SCOPED_TRACE(screen + tag);
        const std::string name = screen + tag;
        ASSERT_GT(std::filesystem::file_size(shots / (name + ".png")), 10000u);
        std::ifstream in(shots / "reports" / (name + ".json"));
        const nlohmann::json report = nlohmann::json::parse(in);
        EXPECT_EQ(report["preferences"]["Language"], c.language);
        for (const auto& label : report["labels"]) {
            const std::string path = label["path"];
            if (label.contains("key")) {
                const auto text = toolkit::LocalizationTable::Find(label["key"]);
                ASSERT_TRUE(text) << path << " has the key " << label["key"] << " of no text";
                EXPECT_EQ(label["text"], toolkit::StripMarkup(*text)) << path;
            }
            EXPECT_GE(label["fontSize"].get<int>() * 3, label["designFontSize"].get<int>() * 2)
                << path << " had to shrink too far";
        }
        reports[screen] = report;
    }

    EXPECT_EQ(reports["Start"]["screens"].back(), "Start");
    // Lists are full: as many rows as the window shows, and the favourites marked on the way.
    const std::pair<const char*, const char*> lists[] = {
        {"Selection-Gumption", "UI/Selection/List/"},
        {"Selection-Education", "UI/Selection/List/"},
        {"Selection-Imagination", "UI/Selection/List/"},
        {"Play-NextGames", "UI/Play/NextView/"}};
    for (const auto& [screen, list] : lists) {
        const std::size_t rows = RowsThatFit(reports[screen], list);
        EXPECT_GE(rows, 3u) << screen;
        EXPECT_GE(EntriesInSight(reports[screen], list).size(), rows) << screen;
    }
    EXPECT_EQ(EntriesInSight(reports["Selection-Favourites"], "UI/Selection/List/").size(), 3u);
    const nlohmann::json* count =
        Find(reports["MainMenu"], "labels", "UI/MainMenu/Cards/ButtonFavorite/Count");
    ASSERT_NE(count, nullptr);
    EXPECT_NE(count->at("text").get<std::string>().find('3'), std::string::npos)
        << count->at("text");

    CheckHouseAds(reports["MainMenu"], reports["FullScreenAd"], c);

    // The track plays with its spoken sentence lit, and ends ready to play again.
    EXPECT_TRUE(StartsWith(reports["Play-0s"]["timeLabel"], "0:00 / "))
        << reports["Play-0s"]["timeLabel"];
    EXPECT_TRUE(StartsWith(reports["Play-45s"]["timeLabel"], "0:45 / "))
        << reports["Play-45s"]["timeLabel"];
    for (const char* moment : {"Play-0s", "Play-45s"}) {
        EXPECT_GT(LitPixels(shots / (moment + tag + ".png"), reports[moment]), 300)
            << moment << ": no lit sentence in the text";
    }
    const nlohmann::json* play =
        Find(reports["Play-end"], "sprites", "UI/Play/Player/ButtonPlay/Frame");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->at("sprite"), "button_replay_icon_01");

    // The settings mark the chosen language, and show the switches as they are.
    const std::map<std::string, std::string> buttons = {
        {"English", "EN"}, {"Latvian", "LV"}, {"Russian", "RU"}};
    std::map<std::string, std::string> colours;
    for (const auto& [language, code] : buttons) {
        const nlohmann::json* frame =
            Find(reports["Settings"], "sprites", "UI/Settings/ButtonLanguage" + code + "/Frame");
        ASSERT_NE(frame, nullptr) << code;
        colours[language] = frame->at("color");
    }
    for (const auto& [language, colour] : colours) {
        if (language != c.language) {
            EXPECT_NE(colour, colours[c.language]) << "the chosen language stands out";
        }
    }
    for (const char* row : {"UI/Settings/ButtonSound/Label", "UI/Settings/ButtonMusic/Label"}) {
        const nlohmann::json* on = Find(reports["Settings"], "labels", row);
        const nlohmann::json* off = Find(reports["Settings-SwitchedOff"], "labels", row);
        ASSERT_TRUE(on && off) << row;
        EXPECT_NE(on->at("text"), off->at("text")) << row << " shows the switch";
    }
}

INSTANTIATE_TEST_SUITE_P(TallAndWide, ScreenShotsTest,
                         ::testing::Values(ShotsCase{"tall", 720, 1280, "English"},
                                           ShotsCase{"tall", 720, 1280, "Latvian"},
                                           ShotsCase{"tall", 720, 1280, "Russian"},
                                           ShotsCase{"wide", 1280, 720, "English"},
                                           ShotsCase{"wide", 1280, 720, "Latvian"},
                                           ShotsCase{"wide", 1280, 720, "Russian"}),
                         [](const ::testing::TestParamInfo<ShotsCase>& info) {
                             return std::string(info.param.language) + "_" + info.param.shape;
                         });
