// A list dragged through the UI camera on the virtual clock: the content slides under a fixed
// window, carries on after a fling, springs back inside its bounds; and placing it from code.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/ScrollView.h"
#include "toolkit/UiScene.h"
#include "toolkit/Widget.h"

using toolkit::ScrollView;

namespace {

// A 400 x 400 window at the centre of the screen over ten 400 x 100 entries that take taps:
// the content runs from 200 down to -800, so it can scroll 600 units.
struct ListScene : testing_support::UiScene {
    int dragStarts = 0;
    int dragEnds = 0;
    int momentumMoves = 0;
    int stops = 0;
    engine::SceneObject& list = ui.CreateChild("List");
    toolkit::Panel& panel = list.AddComponent<toolkit::Panel>();
    ScrollView& view = list.AddComponent<ScrollView>();

    explicit ListScene(int entries = 10) {
        panel.SetClipping(toolkit::Clipping::SoftClip);
        panel.SetBaseClipRegion({0, 0, 400, 400});
        for (int i = 0; i < entries; ++i) {
            auto& entry = list.CreateChild("Entry");
            auto& widget = entry.AddComponent<toolkit::Widget>();
            widget.SetSize(400, 100);
            widget.SetHitTarget(true);
            entry.GetTransform().SetLocalPosition({0, 150.0f - 100 * i, 0});
        }
        view.onDragStarted.Add([this] { ++dragStarts; });
        view.onDragFinished.Add([this] { ++dragEnds; });
        view.onMomentumMove.Add([this] { ++momentumMoves; });
        view.onStoppedMoving.Add([this] { ++stops; });
        world.Step();
    }

    // How far the content has been scrolled up from its start.
    float Scrolled() const { return list.GetTransform().LocalPosition().y; }

    // Presses at `from`, moves `steps` equal steps to `to` one frame apart, waits `hold`
    // frames, and lets go.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps, int hold = 0) {
        camera.PointerDown(Screen(from.x, from.y));
        world.Step();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            camera.PointerMove(Screen(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
            world.Step();
        }
        world.Step(hold);
        camera.PointerUp(Screen(to.x, to.y));
    }
};

// Flings a fresh list up by 120 units in 0.1 s and returns where it comes to rest.
float FlingAndSettle(double frameSeconds, int steps, double timeScale = 1) {
    ListScene scene;
    scene.world.Backend().SetFrameSeconds(frameSeconds);
    engine::Time::SetScale(timeScale);
    scene.Drag({0, -100}, {0, 20}, steps);
    scene.world.Advance(4);
    EXPECT_FALSE(scene.view.IsMoving());
    EXPECT_EQ(scene.stops, 1);
    return scene.Scrolled();
}

}  // namespace

TEST(ScrollViewTest, DraggingSlidesTheContentUnderAWindowThatStaysPut) {
    ListScene scene;
    const auto window = scene.panel.WorldClipCorners();
    scene.Drag({0, 0}, {0, 150}, 5, 30);
    EXPECT_NEAR(scene.Scrolled(), 150, 1e-3);
    EXPECT_EQ(scene.panel.WorldClipCorners(), window);
    EXPECT_EQ(scene.dragStarts, 1);
    EXPECT_EQ(scene.dragEnds, 1);
    EXPECT_EQ(scene.stops, 1);  // let go at rest: stopped at once
    EXPECT_FALSE(scene.view.IsMoving());
}

TEST(ScrollViewTest, MovementLimitsTheDragToItsAxis) {
    ListScene scene;
    scene.view.movement = ScrollView::Movement::Horizontal;
    scene.view.restrictWithinPanel = false;
    scene.Drag({0, 0}, {-100, 100}, 4, 30);
    EXPECT_NEAR(scene.list.GetTransform().LocalPosition().x, -100, 1e-3);
    EXPECT_EQ(scene.Scrolled(), 0);
}

TEST(ScrollViewTest, AFlingCarriesOnAndSlowsToAStop) {
    ListScene scene;
    scene.Drag({0, -100}, {0, 0}, 5);
    EXPECT_NEAR(scene.Scrolled(), 100, 1e-3);
    scene.world.Step(3);
    EXPECT_GT(scene.Scrolled(), 130);
    EXPECT_GT(scene.momentumMoves, 0);
    EXPECT_TRUE(scene.view.IsMoving());
    EXPECT_EQ(scene.stops, 0);

    scene.world.Advance(4);
    EXPECT_FALSE(scene.view.IsMoving());
    EXPECT_EQ(scene.stops, 1);
    // About 1100 units/s at release, decaying at 5/s: some 220 units further.
    EXPECT_GT(scene.Scrolled(), 280);
    EXPECT_LT(scene.Scrolled(), 360);
}

TEST(ScrollViewTest, AFlingEndsTheSameAtAnyFrameRateAndWhileTheGameIsPaused) {
    const float at60 = FlingAndSettle(1.0 / 60, 6);
    EXPECT_GT(at60, 200);
    EXPECT_NEAR(FlingAndSettle(1.0 / 30, 3), at60, 2);
    EXPECT_NEAR(FlingAndSettle(1.0 / 60, 6, 0), at60, 0.5);
}

TEST(ScrollViewTest, DraggedPastTheStartItIsHeldBackAndSpringsBack) {
    ListScene scene;
    scene.Drag({0, 0}, {0, -100}, 5, 0);
    EXPECT_LT(scene.Scrolled(), -20);
    EXPECT_GT(scene.Scrolled(), -100);  // past the edge it follows at half pace
    scene.world.Advance(2);
    EXPECT_NEAR(scene.Scrolled(), 0, 1e-3);
    EXPECT_EQ(scene.stops, 1);
}

TEST(ScrollViewTest, AFlingPastTheEndComesToRestAtTheEnd) {
    ListScene scene;
    scene.view.SetDragAmount(0, 0.9f);
    scene.Drag({0, -100}, {0, 0}, 5);
    scene.world.Advance(3);
    EXPECT_NEAR(scene.Scrolled(), 600, 1e-3);
}

TEST(ScrollViewTest, WithoutRestrictionTheContentStaysWhereItWasLeft) {
    ListScene scene;
    scene.view.restrictWithinPanel = false;
    scene.Drag({0, 0}, {0, -100}, 5, 30);
    scene.world.Advance(2);
    EXPECT_NEAR(scene.Scrolled(), -100, 1e-3);
}

TEST(ScrollViewTest, DragAmountPlacesTheContentAndResetGoesBackToTheStart) {
    ListScene scene;
    EXPECT_TRUE(scene.view.CanMoveVertically());
    EXPECT_FALSE(scene.view.CanMoveHorizontally());

    scene.view.SetDragAmount(0, 1);
    EXPECT_NEAR(scene.Scrolled(), 600, 1e-3);
    EXPECT_NEAR(scene.view.DragAmount().y, 1, 1e-5);
    scene.view.SetDragAmount(0, 0.5f);
    EXPECT_NEAR(scene.Scrolled(), 300, 1e-3);
    EXPECT_NEAR(scene.panel.ClipOffset().y, -300, 1e-3);

    scene.view.ResetPosition();
    EXPECT_NEAR(scene.Scrolled(), 0, 1e-3);
    EXPECT_NEAR(scene.panel.ClipOffset().y, 0, 1e-3);
}

TEST(ScrollViewTest, ResetPutsShortContentAtTheWindowsTopLeft) {
    ListScene scene(0);
    scene.view.movement = ScrollView::Movement::Unrestricted;
    for (int i = 0; i < 2; ++i) {
        auto& entry = scene.list.CreateChild("Short");
        entry.AddComponent<toolkit::Widget>().SetSize(200, 100);
        entry.GetTransform().SetLocalPosition({50, -100.0f * i, 0});
    }
    EXPECT_FALSE(scene.view.CanMoveVertically());
    EXPECT_FALSE(scene.view.CanMoveHorizontally());
    scene.view.ResetPosition();
    // Content from x -50 and y 50 moves to the window's corner at (-200, 200).
    EXPECT_NEAR(scene.list.GetTransform().LocalPosition().x, -150, 1e-3);
    EXPECT_NEAR(scene.Scrolled(), 150, 1e-3);

    scene.view.disableDragIfFits = true;
    scene.Drag({-100, 50}, {-100, -50}, 4, 30);  // on the second entry
    EXPECT_NEAR(scene.Scrolled(), 150, 1e-3);
    EXPECT_EQ(scene.dragStarts, 0);
}

TEST(ScrollViewTest, ScrollStepsSmoothlyAddsUpAndStopsAtTheEnds) {
    ListScene scene;
    scene.view.Scroll(-150);
    scene.world.Step();
    EXPECT_GT(scene.Scrolled(), 0);
    EXPECT_LT(scene.Scrolled(), 150);
    scene.world.Advance(2);
    EXPECT_NEAR(scene.Scrolled(), 150, 1e-3);
    EXPECT_EQ(scene.stops, 1);

    scene.view.Scroll(-150);
    scene.world.Step();
    scene.view.Scroll(-150);
    scene.world.Advance(2);
    EXPECT_NEAR(scene.Scrolled(), 450, 1e-3);

    scene.view.Scroll(-1000);
    scene.world.Advance(2);
    EXPECT_NEAR(scene.Scrolled(), 600, 1e-3);
    scene.view.Scroll(2000);
    scene.world.Advance(2);
    EXPECT_NEAR(scene.Scrolled(), 0, 1e-3);
}

TEST(ScrollViewTest, AnAttachedScrollBarFollowsTheListAndDrivesIt) {
    ListScene scene;
    auto& barObject = scene.ui.CreateChild("Bar");
    barObject.GetTransform().SetLocalPosition({250, 0, 0});
    auto& track = barObject.AddComponent<toolkit::Widget>();
    track.SetSize(20, 400);
    auto& handleObject = barObject.CreateChild("Handle");
    auto& handle = handleObject.AddComponent<toolkit::Widget>();
    handle.SetHitTarget(true);
    auto& bar = barObject.AddComponent<toolkit::ScrollBar>();
    bar.SetDirection(toolkit::ProgressBar::Direction::TopToBottom);
    bar.SetBackground(&track);
    bar.SetForeground(&handle);
    scene.view.SetVerticalScrollBar(&bar);

    EXPECT_NEAR(bar.BarSize(), 0.4f, 1e-5);  // 400 of 1000 in view
    scene.view.SetDragAmount(0, 0.5f);
    EXPECT_NEAR(bar.Value(), 0.5f, 1e-5);
    EXPECT_NEAR(handleObject.GetTransform().LocalPosition().y, 0, 1e-3);

    // The handle travels 400 - 160 units for the list's 600: 60 down is a quarter more.
    scene.Drag({250, 0}, {250, -60}, 3, 0);
    EXPECT_NEAR(bar.Value(), 0.75f, 1e-4);
    EXPECT_NEAR(scene.Scrolled(), 450, 1e-2);

    // The bar follows content changes at the layout stage.
    for (int i = 0; i < 5; ++i) {
        engine::DestroyNow(scene.list.Child(scene.list.ChildCount() - 1));
    }
    scene.world.Step();
    EXPECT_NEAR(bar.BarSize(), 0.8f, 1e-5);
}
