// Scripts reach the canvas layer drawn over the widgets (the house ads live there) as a finger
// does, and reports show where its graphics are painted.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/script/ScriptRunner.h"
#include "engine/Log.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"
#include "toolkit/UiCamera.h"
#include "toolkit/canvas/Box.h"
#include "toolkit/canvas/Button.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Image.h"

namespace {

namespace canvas = toolkit::canvas;

// A menu button under a canvas of half the screen's pixels a unit (two pixels a unit) that
// holds an offer button in its bottom-left corner, one off the screen, and a cover over all
// of it that is shown on demand.
class CanvasScriptTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld world;
    ScriptRunner runner{world.Backend(), world.DataFolder() / "out"};
    int menuClicks = 0;
    int offerClicks = 0;
    engine::SceneObject* cover = nullptr;

    void SetUp() override {
        world.Facts().screenWidth = 720;
        world.Facts().screenHeight = 1280;
        auto& ui = world.GetScene().CreateRoot("UI");
        ui.AddComponent<toolkit::Root>();
        ui.AddComponent<toolkit::UiCamera>();
        auto& play = ui.CreateChild("ButtonPlay");
        auto& face = play.AddComponent<toolkit::Label>();
        face.SetText("Play");
        face.SetHitTarget(true);
        play.AddComponent<toolkit::Button>().onClick.Add([this] { ++menuClicks; });

        auto& layer = world.GetScene().CreateRoot("Ads");
        auto& canvasObject = layer.CreateChild("Canvas");
        auto& ads = canvasObject.AddComponent<canvas::Canvas>();
        ads.referenceSize = {360, 640};
        ads.scaleMode = canvas::ScaleMode::Fit;
        AddButton(canvasObject, "Offer", {20, 30}, [this] { ++offerClicks; });
        AddButton(canvasObject, "Away", {1000, 30}, [] {});
        cover = &canvasObject.CreateChild("Cover");
        cover->AddComponent<canvas::Box>().Fill();
        auto& dim = cover->AddComponent<canvas::Image>();
        dim.color = engine::Color{0, 0, 0, 0.5f};
        dim.takesTaps = true;
        cover->SetActive(false);
        world.Step();
    }

    // A 100 x 50 unit button whose bottom-left corner is at `at`.
    static void AddButton(engine::SceneObject& parent, const char* name, engine::Vector2 at,
                          std::function<void()> click) {
        auto& object = parent.CreateChild(name);
        auto& box = object.AddComponent<canvas::Box>();
        box.PinTo({0, 0}, {100, 50}, at);
        object.AddComponent<canvas::Image>().color = engine::Color::White();
        object.AddComponent<canvas::Button>().SetOnClick(std::move(click));
    }
    nlohmann::json Report() {
        EXPECT_TRUE(runner.Run("report r.json\n")) << runner.Error();
        std::ifstream in(world.DataFolder() / "out" / "r.json");
        return nlohmann::json::parse(in);
    }
};

}  // namespace

TEST_F(CanvasScriptTest, TapsACanvasButtonByNameAndReportsItInScreenPixels) {
    ASSERT_TRUE(runner.Run("tap Ads/Canvas/Offer\n")) << runner.Error();
    EXPECT_EQ(offerClicks, 1);
    EXPECT_EQ(menuClicks, 0);

    const nlohmann::json report = Report();
    nlohmann::json offer;
    for (const auto& entry : report["canvas"]) {
        if (entry["path"] == "Ads/Canvas/Offer") {
            offer = entry;
        }
    }
    ASSERT_TRUE(offer.is_object()) << report["canvas"];
    // 20 units in, 30 up, 100 x 50: two pixels a unit, y down from the top.
    EXPECT_EQ(offer["rect"], (nlohmann::json{40, 1280 - 160, 200, 100}));
    EXPECT_EQ(offer["drawn"], offer["rect"]);
    EXPECT_EQ(offer["tappable"], true);
    EXPECT_EQ(offer["inSight"], true);
}

// What the real input would do decides: a cover on the canvas takes the taps meant for the
// widgets below and for the canvas buttons it lies over, and a button off the screen is out
// of reach.
TEST_F(CanvasScriptTest, ATapThatTheCanvasWouldTakeOrThatIsOffTheScreenFails) {
    EXPECT_FALSE(runner.Run("tap Ads/Canvas/Away\n"));
    EXPECT_EQ(runner.Error(), "line 1: Ads/Canvas/Away is out of sight");

    cover->SetActive(true);
    world.Step();
    for (const char* path : {"UI/ButtonPlay", "Ads/Canvas/Offer"}) {
        EXPECT_FALSE(runner.Run(std::string("tap ") + path + "\n")) << path;
        EXPECT_EQ(runner.Error(),
                  std::string("line 1: ") + path + " is covered by Ads/Canvas/Cover");
    }
    EXPECT_EQ(menuClicks + offerClicks, 0);

    cover->SetActive(false);
    world.Step();
    ASSERT_TRUE(runner.Run("tap UI/ButtonPlay\n")) << runner.Error();
    EXPECT_EQ(menuClicks, 1);
}

// Random taps pick among what a finger reaches on both layers: the widgets and the canvas
// buttons in sight, and under a cover only the cover.
TEST_F(CanvasScriptTest, RandomTapsReachTheCanvasButtonsInSight) {
    engine::LogCapture log;
    std::string script = "seed 7\n";
    for (int i = 0; i < 40; ++i) {
        script += "tap-random\n";
    }
    ASSERT_TRUE(runner.Run(script)) << runner.Error();
    EXPECT_GT(offerClicks, 0);
    EXPECT_GT(menuClicks, 0);
    EXPECT_FALSE(log.HasFragment("tap-random: tap Ads/Canvas/Away"));

    cover->SetActive(true);
    world.Step();
    log.Clear();
    const int before = offerClicks + menuClicks;
    ASSERT_TRUE(runner.Run("tap-random\ntap-random\n")) << runner.Error();
    EXPECT_EQ(log.Count("tap-random: tap Ads/Canvas/Cover"), 2);
    EXPECT_EQ(offerClicks + menuClicks, before);
}
