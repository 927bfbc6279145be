// A clipping panel eased toward a place: its content moves, its window does not.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/SpringPanel.h"

using testing_support::HeadlessWorld;
using toolkit::SpringPanel;

namespace {

struct PanelScene {
    int finished = 0;
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    // The comma operator adds the Root to "UI" before the child "Box" is created. The members
    // initialise in the order they are declared, so world, ui, box and panel must stay in this
    // order.
    engine::SceneObject& box = (ui.AddComponent<toolkit::Root>(), ui.CreateChild("Box"));
    toolkit::Panel& panel = box.AddComponent<toolkit::Panel>();

    PanelScene() {
        panel.SetClipping(toolkit::Clipping::SoftClip);
        panel.SetBaseClipRegion({0, 0, 300, 300});
        world.Step();
    }
    float Y() const { return box.GetTransform().LocalPosition().y; }
};

// Runs a scene of its own, so two calls differ by nothing but the frame length.
float YAfter(double frameSeconds, double seconds) {
    PanelScene scene;
    scene.world.Backend().SetFrameSeconds(frameSeconds);
    SpringPanel::Begin(scene.box, {0, 100, 0}, 8);
    scene.world.Advance(seconds);
    return scene.Y();
}

}  // namespace

TEST(SpringPanelTest, EasesThePanelToItsTargetUnderAFixedWindow) {
    PanelScene scene;
    const auto window = scene.panel.WorldClipCorners();
    SpringPanel& spring = SpringPanel::Begin(scene.box, {0, 100, 0}, 8);
    // Set after Begin has returned, so the spring must not report its finish from inside Begin.
    spring.onFinished = [&scene] { ++scene.finished; };

    scene.world.Step(3);
    EXPECT_GT(scene.Y(), 0);
    EXPECT_LT(scene.Y(), 100);
    EXPECT_TRUE(spring.IsMoving());

    scene.world.Advance(3);
    EXPECT_EQ(scene.box.GetTransform().LocalPosition(), engine::Vector3(0, 100, 0));
    EXPECT_FALSE(spring.IsMoving());
    EXPECT_EQ(scene.finished, 1);
    // The box has moved up by 100, so the clip region must have shifted by the opposite amount
    // within the panel for its world corners to stay put.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(scene.panel.WorldClipCorners()[i].y, window[i].y, 1e-3);
    }
}

TEST(SpringPanelTest, MovesAlikeAtAnyFrameRateAndJumpsWhenVeryStrong) {
    // 0.2 s is 6 frames at 30 per second and 24 at 120.
    EXPECT_NEAR(YAfter(1.0 / 30, 0.2), YAfter(1.0 / 120, 0.2), 1e-2);

    PanelScene scene;
    SpringPanel::Begin(scene.box, {40, -20, 0}, 1e7f);
    scene.world.Step();
    EXPECT_EQ(scene.box.GetTransform().LocalPosition(), engine::Vector3(40, -20, 0));
}
