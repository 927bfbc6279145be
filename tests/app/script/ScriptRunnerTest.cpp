// Scripts that drive a headless run, and the report of what the screen shows.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/script/ScreenReport.h"
#include "app/script/ScriptRunner.h"
#include "backend/sdl/OffscreenScreen.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"
#include "toolkit/Slider.h"
#include "toolkit/UiCamera.h"

namespace {

class SpaceCounter : public engine::Component {
public:
    void Update() override { presses += engine::Input::GetKeyDown(engine::KeyCode::Space); }
    int presses = 0;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    int clicks = 0;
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
        auto& time = menu.CreateChild("TimeLabel").AddComponent<toolkit::Label>();
        time.SetText("0:07 / 3:20");
        time.GetTransform().SetLocalPosition({0, -300, 0});
        ui.CreateChild("Hidden").SetActive(false);
        world.Step();
    }
};

}  // namespace

TEST_F(ScriptRunnerTest, TapsDragsPressesKeysAndReports) {
    engine::PreferenceStore::SetString("Language", "Latvian");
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

TEST_F(ScriptRunnerTest, ShotsAreRealPictures) {
    auto screen = sdl::OffscreenScreen::Create(720, 1280);
    ASSERT_NE(screen, nullptr);
    engine::ScreenCapture::Install(screen.get());
    ASSERT_TRUE(runner.Run("shot menu.png\n")) << runner.Error();
    engine::ScreenCapture::Install(nullptr);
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
                          Case{"settle soon\n", "line 1: settle takes at most a number"}}) {
        EXPECT_FALSE(runner.Run(c.script)) << c.script;
        EXPECT_EQ(runner.Error().rfind(c.error, 0), 0u) << runner.Error();
    }
    EXPECT_EQ(clicks, 0);
}

// "settle" runs frames until nothing is busy, and gives up at its real-time limit.
TEST_F(ScriptRunnerTest, SettleRunsFramesUntilNothingIsBusy) {
    int busyFrames = 3;
    runner.SetBusyCheck([&] { return busyFrames-- > 0; });
    const auto before = engine::Time::FrameCount();
    ASSERT_TRUE(runner.Run("settle\n")) << runner.Error();
    EXPECT_EQ(engine::Time::FrameCount() - before, 4) << "one frame, then one per busy check";

    runner.SetBusyCheck([] { return true; });
    EXPECT_FALSE(runner.Run("wait 0\nsettle 0\n"));
    EXPECT_EQ(runner.Error(), "line 2: the downloads were not through in time");
}
