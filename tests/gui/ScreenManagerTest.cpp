// The screen watcher: what counts as a change, the fan-out with its repeat a frame later, the
// listeners' schedule and the screen-shape questions.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "gui/ScreenManager.h"
#include "gui/ScreenResolution.h"
#include "gui/ScreenSizeListener.h"
#include "gui/UIOptimizedAnchor.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Root.h"

namespace {

using engine::ScreenOrientation;

// Keeps a running total of the layout calls it gets from its base class, so a test can tell one
// occasion from the next by how far the total moved.
class CountingListener : public ScreenSizeListener {
public:
    void OnResize() override { ++resizes; }
    int resizes = 0;
};

class ScreenManagerTest : public ::testing::Test {
protected:
    // The screen's facts are in place before the watcher is added, and the counters are connected
    // after it. Three steps let the first check and its repeat go by. With both counters back at
    // zero, a test starts from a settled upright 720 x 1280 screen and counts just what it causes
    // itself.
    void SetUp() override {
        facts().screenWidth = 720;
        facts().screenHeight = 1280;
        facts().orientation = ScreenOrientation::Portrait;
        engine::SceneObject& object = world.GetScene().CreateRoot("Screen");
        manager = &object.AddComponent<ScreenManager>();
        // The two counters listen at different ends: changed hears this watcher's own signal, once
        // per change, while notified hears the shared toolkit notification, which comes again a
        // frame later.
        changes = manager->onScreenSizeChanged.Connect([this] { ++changed; });
        notices = UIOptimizedAnchor::ScreenResized().Connect([this] { ++notified; });
        world.Step(3);  // the first check sees the screen for the first time
        changed = notified = 0;
    }
    engine::PlatformFacts& facts() { return world.Facts(); }

    testing_support::HeadlessWorld world;
    ScreenManager* manager = nullptr;
    // Both callbacks hold the fixture's address, and ScreenResized() is reached without an object,
    // so the connections have to end with the fixture. Being declared after world, they are
    // destroyed before it.
    engine::ScopedConnection changes, notices;
    int changed = 0;
    int notified = 0;
};

// Width, height and orientation all differ in the same frame, and still this counts as one change,
// not three.
TEST_F(ScreenManagerTest, ARotationResizesInItsFrameAndNotifiesAgainOneFrameLater) {
    facts().screenWidth = 1280;
    facts().screenHeight = 720;
    facts().orientation = ScreenOrientation::LandscapeLeft;
    world.Step();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(ScreenManager::mWidth, 1280);
    EXPECT_EQ(ScreenManager::mOrientation, ScreenOrientation::LandscapeLeft);
    world.Step();
    EXPECT_EQ(changed, 1);  // the repeat is the toolkit notification alone
    EXPECT_EQ(notified, 2);
    // Idle frames after the repeat add nothing: the repeat does not set off another one.
    world.Step(5);
    EXPECT_EQ(notified, 2);
}

TEST_F(ScreenManagerTest, WhatCountsAsAChange) {
    struct Case {
        const char* what;
        ScreenOrientation orientation;
        bool fullScreen;
        int resizes;
    };
    // Each from the portrait, windowed screen the fixture settled on, at the same pixel size.
    const Case cases[] = {
        {"an Unknown reading", ScreenOrientation::Unknown, false, 0},
        {"the stored orientation", ScreenOrientation::Portrait, false, 0},
        {"laid flat", ScreenOrientation::FaceUp, false, 1},
        {"upside down", ScreenOrientation::PortraitUpsideDown, false, 1},
        {"full screen at the same size", ScreenOrientation::Portrait, true, 1},
    };
    // Here changed is cleared before the reading under test is stepped, because putting the
    // previous case back may have counted as a change too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        facts().orientation = c.orientation;
        facts().fullScreen = c.fullScreen;
        changed = 0;
        world.Step();
        EXPECT_EQ(changed, c.resizes);
        // Back to the start, settled.
        facts().orientation = ScreenOrientation::Portrait;
        facts().fullScreen = false;
        // Going back from "laid flat" to Portrait is itself a change, so one step takes that
        // change and the second its repeat. After an Unknown reading nothing was stored, and the
        // way back is no change.
        world.Step(2);
    }
}

// Unknown alone does not count as a change, but when the width goes from 720 to 800 the whole
// reading is stored, Unknown included.
TEST_F(ScreenManagerTest, AnUnknownReadingIsStoredWhenTheSizeChanges) {
    facts().screenWidth = 800;
    facts().orientation = ScreenOrientation::Unknown;
    world.Step();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(ScreenManager::mOrientation, ScreenOrientation::Unknown);
    // Any known reading differs from the stored Unknown.
    facts().orientation = ScreenOrientation::Portrait;
    // The size stays at 800 x 1280, so the second change comes from the orientation alone.
    world.Step();
    EXPECT_EQ(changed, 2);
}

// The last seen size is static and shared by successive watchers. Adding a new one sets it back to
// 0, which makes the first check find a difference even though the screen has stayed the same.
TEST_F(ScreenManagerTest, ANewWatcherForgetsWhatTheOldOneSawAndResizesAtOnce) {
    EXPECT_EQ(ScreenManager::mWidth, 720);
    engine::DestroyNow(manager->Owner());
    EXPECT_EQ(ScreenManager::Current(), nullptr);
    EXPECT_EQ(ScreenManager::mWidth, 720);  // the last seen state outlives the watcher
    auto& second = world.GetScene().CreateRoot("Second").AddComponent<ScreenManager>();
    EXPECT_EQ(ScreenManager::Current(), &second);
    EXPECT_EQ(ScreenManager::mWidth, 0);
    EXPECT_EQ(notified, 1);  // created
    world.Step();
    EXPECT_EQ(notified, 2);  // the first check: 720 x 1280 is not 0 x 0
}

// The expected numbers are running totals: 2 on creation, 3 after the first frame, 4 after
// switching off and on, 6 after a resize.
TEST_F(ScreenManagerTest, AListenerLaysOutWhenCreatedEnabledStartedAndResized) {
    auto& listener = world.GetScene().CreateRoot("Listener").AddComponent<CountingListener>();
    EXPECT_EQ(listener.resizes, 2);  // created, enabled
    world.Step();
    EXPECT_EQ(listener.resizes, 3);  // its first frame
    // Switching off adds no call and switching on adds one, so the total goes from 3 to 4.
    listener.SetEnabled(false);
    listener.SetEnabled(true);
    EXPECT_EQ(listener.resizes, 4);
    facts().screenHeight = 1500;
    world.Step(2);
    EXPECT_EQ(listener.resizes, 6);  // the resize and its repeat
    // No expectation follows the last call, because the call is the test: a listener still
    // connected would be reached after its destruction.
    engine::DestroyNow(listener.Owner());
    UIOptimizedAnchor::OnResize();  // a destroyed listener has gone from the notification
}

// The ratio is width over height, and a screen is wide from exactly 1 upwards, so a square counts
// and 999 x 1000 does not. A height of 0 gives the 16:9 ratio instead of a division by zero. The
// answers come straight from the platform facts, with no watcher and no step.
TEST(ScreenShapeTest, KoefAndWideness) {
    testing_support::HeadlessWorld world;
    struct Case {
        int width, height;
        float koef;
        bool wide;
    };
    const Case cases[] = {
        {1000, 1000, 1.0f, true},
        {999, 1000, 0.999f, false},
        {1280, 720, 1280.0f / 720.0f, true},
        {1280, 0, 1.7777778f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        world.Facts().screenWidth = c.width;
        world.Facts().screenHeight = c.height;
        EXPECT_FLOAT_EQ(ScreenSizeListener::GetScreenKoef(), c.koef);
        EXPECT_EQ(ScreenSizeListener::IsWide(), c.wide);
    }
}

// The root height is 640 * height / width with the fraction dropped: 1080 x 1920 gives 1137.78 and
// so 1137, not 1138, and 750 x 1334 gives 1138.35 and so 1138.
TEST(ScreenResolutionTest, ShowsSixHundredFortyUnitsAcross) {
    struct Case {
        int width, height, rootHeight;
    };
    for (const Case& c : {Case{1080, 1920, 1137}, Case{1440, 2560, 1137}, Case{750, 1334, 1138},
                          Case{1200, 1920, 1024}}) {
        EXPECT_EQ(ScreenResolution::FixedHeight(c.width, c.height), c.rootHeight)
            << c.width << "x" << c.height;
    }
    testing_support::HeadlessWorld world;
    world.Facts().screenWidth = 1200;
    world.Facts().screenHeight = 1920;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    auto& root = ui.AddComponent<toolkit::Root>();
    ui.AddComponent<ScreenResolution>();
    // One step is enough for the height of 1024 to reach the root. The width then follows from the
    // screen's shape: 1024 * 1200 / 1920 = 640.
    world.Step();
    EXPECT_FLOAT_EQ(root.VirtualSize().x, 640);
    EXPECT_FLOAT_EQ(root.VirtualSize().y, 1024);
}

}  // namespace
