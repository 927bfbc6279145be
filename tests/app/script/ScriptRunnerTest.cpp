// Scripts that drive a headless run, and the report of what the screen shows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script/ScreenReport.h"
#include "app/script/ScriptRunner.h"
#include "backend/sdl/OffscreenScreen.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "localization/LocalizationsDownloader.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Slider.h"
#include "toolkit/UiCamera.h"

namespace {

// Runs short text scripts through a ScriptRunner on small hand-built UI trees and checks what the
// scripted finger, keys and frames did to the widgets, the clock and the log. Each fixture builds
// its tree in SetUp and steps one frame, so scripts meet a screen that has already run. Reports
// and pictures land in the "out" folder under the world's data folder, where the tests read them
// back. Run returns false at the first bad line and leaves the reason in Error. Random steps
// repeat when the script starts with the same seed.
class SpaceCounter : public engine::Component {
public:
    // The bool adds 1 in a frame where the key goes down and 0 in others, so the total counts
    // presses, not frames.
    void Update() override { presses += engine::Input::GetKeyDown(engine::KeyCode::Space); }
    int presses = 0;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    int clicks = 0;
    // Declared before ui and runner, whose initialisers use it; members are built in this order
    // and destroyed in reverse, so the world outlives the runner.
    testing_support::HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    toolkit::Slider* slider = nullptr;
    SpaceCounter* keys = nullptr;
    ScriptRunner runner{world.Backend(), world.DataFolder() / "out"};

    void SetUp() override {
        ui.AddComponent<toolkit::Root>();
        ui.AddComponent<toolkit::UiCamera>();
        keys = &ui.AddComponent<SpaceCounter>();
        auto& menu = ui.CreateChild("Menu");
        auto& play = menu.CreateChild("ButtonPlay");
        auto& face = play.AddComponent<toolkit::Label>();
        face.SetText("Play");
        face.SetHitTarget(true);
        play.AddComponent<toolkit::Button>().onClick.Add([this] { ++clicks; });
        auto& bar = menu.CreateChild("Slider");
        bar.GetTransform().SetLocalPosition({0, -200, 0});
        auto& track = bar.AddComponent<toolkit::Widget>();
        track.SetSize(400, 40);
        track.SetHitTarget(true);
        slider = &bar.AddComponent<toolkit::Slider>();
        auto& fill = bar.CreateChild("Fill").AddComponent<toolkit::Widget>();
        fill.SetSize(400, 40);
        slider->SetForeground(&fill);
        // The report's timeLabel entry carries this label's text, which two tests compare.
        auto& time = menu.CreateChild("TimeLabel").AddComponent<toolkit::Label>();
        time.SetText("0:07 / 3:20");
        time.GetTransform().SetLocalPosition({0, -300, 0});
        // An inactive screen serves two checks: reports leave it out of their screens, and a tap
        // on it finds nothing.
        ui.CreateChild("Hidden").SetActive(false);
        world.Step();
    }
};

}  // namespace

TEST_F(ScriptRunnerTest, TapsDragsPressesKeysAndReports) {
    engine::PreferenceStore::SetString("Language", "Latvian");
    // The script also holds a comment line and a blank line, which must pass without an error. The
    // report goes to a subfolder that nothing here creates, so the runner has to make it.
    const bool ok = runner.Run(
        "# a person at the screen\n"
        "tap UI/Menu/ButtonPlay\n"
        "\n"
        "drag UI/Menu/Slider 0.75\n"
        "key space\n"
        "wait 1.5\n"
        "report state/now.json\n");
    ASSERT_TRUE(ok) << runner.Error();
    EXPECT_EQ(clicks, 1);
    // The tolerance of 0.02 is 8 units on the 400-unit track.
    EXPECT_NEAR(slider->Value(), 0.75, 0.02);
    EXPECT_EQ(keys->presses, 1);

    std::ifstream in(world.DataFolder() / "out" / "state" / "now.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["screens"], nlohmann::json::array({"Menu"})) << "hidden screens are left out";
    EXPECT_EQ(report["timeLabel"], "0:07 / 3:20");
    EXPECT_EQ(report["preferences"]["Language"], "Latvian");
    bool sawPlay = false;
    for (const auto& label : report["labels"]) {
        sawPlay |= label["path"] == "UI/Menu/ButtonPlay" && label["text"] == "Play";
    }
    EXPECT_TRUE(sawPlay);
}

// JSON text must be valid UTF-8, and nlohmann's dump throws on other bytes by default, so one bad
// preference or label could cost the whole report. Keys, string values and label texts are each
// tried with broken bytes.
TEST_F(ScriptRunnerTest, BytesThatAreNotUtf8AreReplacedInTheReport) {
    engine::PreferenceStore::SetString("Fav\xff", "caf\xc3");
    engine::PreferenceStore::SetInt("Count\xc0\xaf", 3);
    world.GetScene()
        .Find("UI/Menu/TimeLabel")
        ->GetComponent<toolkit::Label>()
        ->SetText("1:0\xe2\x82");
    world.Step();
    ASSERT_TRUE(runner.Run("report bad.json\n")) << runner.Error();

    std::ifstream in(world.DataFolder() / "out" / "bad.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["preferences"]["Fav\uFFFD"], "caf\uFFFD");
    // C0 can never begin a valid sequence and AF cannot stand alone, so each byte gets its own
    // replacement mark. The label's E2 82 is the start of a three-byte character cut short and
    // becomes a single mark.
    EXPECT_EQ(report["preferences"]["Count\uFFFD\uFFFD"], 3);
    EXPECT_EQ(report["timeLabel"], "1:0\uFFFD");
}

TEST_F(ScriptRunnerTest, ShotsAreRealPictures) {
    auto screen = sdl::OffscreenScreen::Create(720, 1280);
    ASSERT_NE(screen, nullptr);
    engine::ScreenCapture::Install(screen.get());
    ASSERT_TRUE(runner.Run("shot menu.png\n")) << runner.Error();
    engine::ScreenCapture::Install(nullptr);
    // The bound rules out an empty file or a bare PNG header; what the picture shows is not
    // compared.
    EXPECT_GT(std::filesystem::file_size(world.DataFolder() / "out" / "menu.png"), 1000u);
}

TEST_F(ScriptRunnerTest, ABadLineStopsTheRunWithItsNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {Case{"wait 1\nfly away\n", "line 2: unknown command \"fly\""},
                          Case{"tap UI/Nowhere\n", "line 1: nothing to tap at UI/Nowhere"},
                          Case{"tap UI/Hidden\n", "line 1: nothing to tap at UI/Hidden"},
                          Case{"wait soon\n", "line 1: wait needs a number of seconds"},
                          Case{"drag UI/Menu/Slider 2\n", "line 1: drag needs a value from 0 to 1"},
                          Case{"key hyperspace\n", "line 1: key needs a key name"},
                          Case{"report ../../escape.json\n", "line 1: report needs a file name"},
                          Case{"settle soon\n", "line 1: settle takes at most a number"},
                          Case{"shot menu.jpg\n", "line 1: shot saves PNG pictures"},
                          Case{"scroll UI/Menu 100\n", "line 1: nothing scrolls at UI/Menu"},
                          Case{"scroll UI/Menu\n", "line 1: scroll needs an object path and a"}}) {
        EXPECT_FALSE(runner.Run(c.script)) << c.script;
        // Searching backwards from position 0 can match only at the very start, so the table needs
        // to hold just the beginning of each message.
        EXPECT_EQ(runner.Error().rfind(c.error, 0), 0u) << runner.Error();
    }
    EXPECT_EQ(clicks, 0);
}

// "settle" runs frames until nothing is busy, and gives up at its real-time limit.
TEST_F(ScriptRunnerTest, SettleRunsFramesUntilNothingIsBusy) {
    int busyFrames = 3;
    // The check answers true for 3, 2 and 1 and false at 0. With one frame before the first check
    // and one after each true answer, that makes 1 + 3 = 4 frames.
    runner.SetBusyCheck([&] { return busyFrames-- > 0; });
    const auto before = engine::Time::FrameCount();
    ASSERT_TRUE(runner.Run("settle\n")) << runner.Error();
    EXPECT_EQ(engine::Time::FrameCount() - before, 4) << "one frame, then one per busy check";

    runner.SetBusyCheck([] { return true; });
    EXPECT_FALSE(runner.Run("wait 0\nsettle 0\n"));
    EXPECT_EQ(runner.Error(), "line 2: the downloads were not through in time");
}

namespace {

// A list of twenty rows in a window of 400 x 300 units, on a screen of two pixels a unit, with
// a cover that can be laid over it and a button far off the screen.
class ScriptListTest : public ::testing::Test {
protected:
    static constexpr int kRows = 20;
    testing_support::HeadlessWorld world;
    std::vector<int> taps;
    toolkit::ScrollView* view = nullptr;
    engine::SceneObject* cover = nullptr;
    ScriptRunner runner{world.Backend(), world.DataFolder() / "out"};

    void SetUp() override {
        // At two pixels a unit this screen is 720 x 1280 units, with the origin in the middle.
        world.Facts().screenWidth = 1440;
        world.Facts().screenHeight = 2560;
        engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
        ui.AddComponent<toolkit::Root>();
        ui.AddComponent<toolkit::UiCamera>();
        engine::SceneObject& list = ui.CreateChild("List");
        auto& panel = list.AddComponent<toolkit::Panel>();
        panel.SetClipping(toolkit::Clipping::SoftClip);
        // Centred on the list, the window reaches from -150 to 150 in height.
        panel.SetBaseClipRegion({0, 0, 400, 300});
        view = &list.AddComponent<toolkit::ScrollView>();
        for (int i = 0; i < kRows; ++i) {
            engine::SceneObject& row = list.CreateChild("Row");
            // Rows are 50 high and 60 apart. Row 0 covers 100 to 150, flush with the window's top;
            // row 4 covers -140 to -90 and is the last one inside, since row 5 begins at the
            // bottom edge, -150. All rows share one name, so scripts pick one by its number from
            // 0, as in Row#15.
            row.GetTransform().SetLocalPosition({0, 125.0f - i * 60.0f, 0});
            auto& face = row.AddComponent<toolkit::Widget>();
            face.SetSize(380, 50);
            face.SetHitTarget(true);
            // The number is captured by value, because i has moved on by the time a row is tapped.
            row.AddComponent<toolkit::Button>().onClick.Add([this, i] { taps.push_back(i); });
            auto& title = row.CreateChild("Title").AddComponent<toolkit::Label>();
            title.SetText("Row " + std::to_string(i));
            title.SetSize(300, 40);
            title.SetFontSize(30);
        }
        cover = &ui.CreateChild("Cover");
        cover->AddComponent<toolkit::Panel>().SetDepth(5);  // over the list
        auto& sheet = cover->AddComponent<toolkit::Widget>();
        // Larger than the whole 720 x 1280 unit screen, so once shown it leaves no part of the
        // list free.
        sheet.SetSize(2000, 2000);
        sheet.SetHitTarget(true);
        cover->SetActive(false);
        engine::SceneObject& far = ui.CreateChild("Far");
        // The right edge of the screen is 360 units from the middle. The cover ends at 1000, so
        // this button is out of sight but never covered.
        far.GetTransform().SetLocalPosition({2000, 0, 0});
        far.AddComponent<toolkit::Widget>().SetHitTarget(true);
        far.AddComponent<toolkit::Button>();
        world.Step();
    }

    // Where the first row's middle is now, in units above the window's middle.
    float FirstRowY() { return view->Owner().Child(0).GetTransform().Position().y; }
};

}  // namespace

TEST_F(ScriptListTest, ATapOnARowOutOfSightDragsItIntoViewFirst) {
    // Row 15 starts at 125 - 15 * 60 = -775 with its lower edge at -800, so the list must move up
    // by 650 units before the whole row is in the window.
    ASSERT_TRUE(runner.Run("tap UI/List/Row#15\n")) << runner.Error();
    EXPECT_EQ(taps, std::vector<int>{15});
    // Scrolled down by a finger, the first rows are out of sight above; a tap brings them back.
    ASSERT_TRUE(runner.Run("tap UI/List/Row#0\n")) << runner.Error();
    EXPECT_EQ(taps, (std::vector<int>{15, 0}));
    EXPECT_NEAR(FirstRowY(), 125, 1) << "back at the start";
}

TEST_F(ScriptListTest, ScrollDragsTheListByItsDistanceAndStaysInside) {
    ASSERT_TRUE(runner.Run("scroll UI/List 120\n")) << runner.Error();
    EXPECT_NEAR(FirstRowY(), 245, 1) << "up by 120 units, and no further";
    // The drag has to end without a fling; leftover motion would carry the list past the 120 units
    // asked for.
    EXPECT_FALSE(view->IsMoving());
    // Naming a row drags the view that holds it. From 245 a full -400 would end at -155, but the
    // list stops at its start, 125.
    ASSERT_TRUE(runner.Run("scroll UI/List/Row#3 -400\n")) << runner.Error();
    EXPECT_NEAR(FirstRowY(), 125, 1) << "not past the start";
    ASSERT_TRUE(runner.Run("scroll UI/List 5000\n")) << runner.Error();
    // Twenty rows take 20 * 60 - 10 = 1190 units, the last having no gap below it. Less the 300 of
    // the window, the list can move 890, which puts row 0 at 1015.
    EXPECT_NEAR(FirstRowY(), 125 + (kRows * 60 - 10) - 300, 1)
        << "the last row at the window's bottom";
    EXPECT_TRUE(taps.empty()) << "a drag is no tap";
}

TEST_F(ScriptListTest, ATapThatAPersonCouldNotMakeFails) {
    cover->SetActive(true);
    world.Step();
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c :
         {Case{"tap UI/List/Row#0\n", "line 1: UI/List/Row#0 is covered by UI/Cover"},
          Case{"tap UI/Far\n", "line 1: UI/Far is out of sight"},
          Case{"scroll UI/List 100\n", "line 1: a finger on UI/List does not drag its view"}}) {
        EXPECT_FALSE(runner.Run(c.script)) << c.script;
        // The whole message is compared here, so it must name the object in the way and not just
        // the one asked for.
        EXPECT_EQ(runner.Error(), c.error);
    }
    EXPECT_TRUE(taps.empty());
}

TEST_F(ScriptListTest, ReportsGivePlacesInScreenPixelsAndFontSizes) {
    ASSERT_TRUE(runner.Run("report now.json\n")) << runner.Error();
    std::ifstream in(world.DataFolder() / "out" / "now.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    std::map<std::string, nlohmann::json> rows;
    for (const auto& label : report["labels"]) {
        // The titles are numbered and therefore unique, which makes the text usable as a key.
        rows[label["text"]] = label;
    }
    // Two pixels a unit: the first row's title, 300 x 40 units at 125 above the middle.
    const nlohmann::json& first = rows["Row 0"];
    // The screen's middle is pixel 720, 1280 and y runs down. The title's centre is 125 * 2 = 250
    // pixels above it, at 1030; half of 600 x 80 taken off gives the corner 420, 990.
    EXPECT_EQ(first["rect"], nlohmann::json::array({420, 990, 600, 80}));
    EXPECT_EQ(first["clip"], nlohmann::json::array({320, 980, 800, 600})) << "the window";
    EXPECT_EQ(first["inSight"], true);
    EXPECT_EQ(first["fontSize"], 30);
    EXPECT_EQ(first["designFontSize"], 30);
    // 30 units at two pixels each.
    EXPECT_EQ(first["fontPixels"], 60);
    EXPECT_EQ(first["color"], "ffffffff");
    EXPECT_EQ(rows["Row 19"]["inSight"], false) << "below the window";
    bool far = false;
    for (const auto& widget : report["widgets"]) {
        // No clipping panel lies above this widget, so its entry has no clip, and the screen's
        // edge alone puts it out of sight.
        far |= widget["path"] == "UI/Far" && widget["inSight"] == false && !widget.contains("clip");
    }
    EXPECT_TRUE(far) << "other widgets are there too, with their places";
}

// The random steps reach only what a finger could, and the same seed takes the same steps.
TEST_F(ScriptListTest, RandomTapsFollowTheSeedAndTapOnlyRowsInSight) {
    const std::string taps30 = [] {
        std::string script = "seed 7\n";
        for (int i = 0; i < 30; ++i) {
            script += "tap-random\n";
        }
        return script;
    }();
    ASSERT_TRUE(runner.Run(taps30)) << runner.Error();
    // Copied before the list is cleared, so the second run can be compared tap by tap, in order.
    const std::vector<int> first = taps;
    ASSERT_GE(first.size(), 20u) << "most random taps land on a row";
    for (const int row : first) {
        EXPECT_LT(row, 5) << "only the first five rows are in the window";
    }
    taps.clear();
    // The script begins by setting the seed again, which restarts the sequence in the same runner.
    // The replay also relies on taps leaving the list where it was.
    ASSERT_TRUE(runner.Run(taps30)) << runner.Error();
    EXPECT_EQ(taps, first) << "replayed";

    // Under the cover the rows are out of reach: the cover itself is all there is to tap.
    cover->SetActive(true);
    world.Step();
    taps.clear();
    world.Log().Clear();
    ASSERT_TRUE(runner.Run("tap-random\ntap-random\n")) << runner.Error();
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(world.Log().Count("tap-random: tap UI/Cover"), 2);
}

TEST_F(ScriptListTest, RandomScrollsMoveTheListWithinItsEnds) {
    ASSERT_TRUE(runner.Run("seed 3\nscroll-random\nscroll-random\nscroll-random\n"))
        << runner.Error();
    // The two bounds are the ends of the list, 125 and 1015, with one unit of slack.
    EXPECT_GE(FirstRowY(), 125 - 1);
    EXPECT_LE(FirstRowY(), 125 + (kRows * 60 - 10) - 300 + 1);
    // A list that never moved would also lie within the bounds, so the log has to show that no
    // step came up empty or was skipped.
    EXPECT_EQ(world.Log().Count("scroll-random: nothing to take"), 0);
    EXPECT_FALSE(world.Log().HasFragment("skipped"));
    EXPECT_TRUE(taps.empty());
}

TEST_F(ScriptRunnerTest, RandomDragsResizesAndFastStretches) {
    ASSERT_TRUE(runner.Run("seed 5\ndrag-random\n")) << runner.Error();
    const float dragged = slider->Value();
    // Put back to 0 so that the equal value below comes from the second drag and is not left over
    // from the first.
    slider->SetValue(0);
    ASSERT_TRUE(runner.Run("seed 5\ndrag-random\n")) << runner.Error();
    EXPECT_FLOAT_EQ(slider->Value(), dragged) << "replayed";

    ASSERT_TRUE(runner.Run("resize 1280x720\n")) << runner.Error();
    EXPECT_EQ(world.Facts().screenWidth, 1280);
    EXPECT_EQ(world.Facts().screenHeight, 720);
    // The resize step also turns the orientation to match a screen wider than tall.
    EXPECT_EQ(world.Facts().orientation, engine::ScreenOrientation::LandscapeLeft);
    world.Step(3);  // a new size lays out and draws without trouble

    const auto frames = engine::Time::FrameCount();
    const double clock = world.Backend().Clock().Now();
    ASSERT_TRUE(runner.Run("fast 10\nmark hour 1\n")) << runner.Error();
    // 10 seconds at a third of a second a frame is 30 frames, yet the clock below still moves by
    // the full 10.
    EXPECT_EQ(engine::Time::FrameCount() - frames, 30) << "frames of a third of a second";
    EXPECT_NEAR(world.Backend().Clock().Now() - clock, 10, 1e-6);
    // The long frames last only as long as the fast step; the steps after it must run at the usual
    // length again.
    EXPECT_EQ(world.Backend().FrameSeconds(), headless::HeadlessBackend::kDefaultFrameSeconds);
    EXPECT_TRUE(world.Log().HasFragment("mark hour 1 (frame "));
}

TEST_F(ScriptRunnerTest, BadSoakLinesStopTheRun) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The two whole sizes, 8x8 and 9000x720, are well formed but out of range. Klingon fails as a
    // language name, while English is accepted as a name and fails later, because this tree has no
    // settings screen with its button.
    for (const Case& c : {Case{"seed soon\n", "line 1: seed needs a whole number"},
                          Case{"tap-random UI/Menu\n", "line 1: tap-random takes nothing"},
                          Case{"resize 1280\n", "line 1: resize needs a size such as 1280x720"},
                          Case{"resize 8x8\n", "line 1: resize needs a size"},
                          Case{"resize 9000x720\n", "line 1: resize needs a size"},
                          Case{"fast 4000\n", "line 1: fast needs a number of seconds"},
                          Case{"language Klingon\n", "line 1: language needs English, Latvian"},
                          Case{"language English\n", "line 1: there is no ButtonLanguageEN"},
                          Case{"refetch now\n", "line 1: refetch takes nothing after it"}}) {
        EXPECT_FALSE(runner.Run(c.script)) << c.script;
        EXPECT_EQ(runner.Error().rfind(c.error, 0), 0u) << runner.Error();
    }
}

// The language step clicks the settings screen's button, even while the screen is closed;
// refetch asks for both tables again.
TEST_F(ScriptRunnerTest, LanguageAndRefetch) {
    auto& settings = ui.CreateChild("Settings");
    // The Button component sits on the child Frame, so the step has to look below the object it
    // finds by name. Only this handler switches the language, so the check below proves that the
    // click arrived.
    settings.CreateChild("ButtonLanguageRU")
        .CreateChild("Frame")
        .AddComponent<toolkit::Button>()
        .onClick.Add([] { toolkit::LocalizationTable::SetLanguage("Russian"); });
    settings.SetActive(false);
    ASSERT_TRUE(runner.Run("language Russian\n")) << runner.Error();
    EXPECT_EQ(toolkit::LocalizationTable::Language(), "Russian");

    ASSERT_TRUE(runner.Run("refetch\n")) << runner.Error();
    // The step only starts the download and returns, so it is still busy here.
    EXPECT_TRUE(LocalizationsDownloader::Busy());
    // Frames run until the download has ended, well or badly, or the limit is reached, so that it
    // does not run on into the fixture's teardown.
    world.Backend().StepWhile(LocalizationsDownloader::Busy, 20.0);
}
