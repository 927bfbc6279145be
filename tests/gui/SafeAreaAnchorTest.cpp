// The wide root's sizes and panel, and the anchors' insets from the safe area.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "gui/UIOptimizedAnchor.h"
#include "gui/UIRootWide.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"

namespace {

using Side = toolkit::Anchor::Side;

// The safe area as the platform keeps it: from the bottom-left corner.
void SetSafeFromTop(engine::PlatformFacts& facts, float x, float fromTop, float width,
                    float height) {
    // Turns a distance from the top into a y from the bottom edge: on a 2436-pixel screen, 102
    // down and 2202 high gives 2436 - 102 - 2202 = 132. The screen height must be set first.
    facts.safeArea = {x, static_cast<float>(facts.screenHeight) - fromTop - height, width, height};
}

TEST(SafeAreaOffsetTest, TheNotchedPhoneOfTheGuide) {
    // 1125 x 2436 at 1.5625 pixels a unit, safe area 102 down from the top, 2202 high.
    const engine::ScreenRect safe{0, 102, 1125, 2202};
    struct Case {
        Side side;
        engine::Vector2 offset;
    };
    // Insets are rounded to whole units and turned back into pixels. Top: 102 / 1.5625 = 65.28, so
    // 65 x 1.5625 = 101.5625, downward and so negative. Bottom: 132 / 1.5625 = 84.48, so 84 gives
    // 131.25. Left and Center take half the difference, (84 - 65) / 2 = 9.5 cut to 9, or 14.0625.
    const Case cases[] = {
        {Side::Top, {0, -101.5625f}},      {Side::Bottom, {0, 131.25f}},
        {Side::Center, {0, 14.0625f}},     {Side::TopLeft, {0, -101.5625f}},
        {Side::BottomRight, {0, 131.25f}}, {Side::Left, {0, 14.0625f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        const engine::Vector2 offset =
            UIOptimizedAnchor::OffsetFor(c.side, safe, 1125, 2436, 1.5625f);
        EXPECT_FLOAT_EQ(offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(offset.y, c.offset.y);
    }
}

TEST(SafeAreaOffsetTest, InsetsPerSideAndTheTruncatedMiddle) {
    // At k = 1 on a 100 x 100 screen the insets are the pixels themselves.
    struct Case {
        const char* what;
        engine::ScreenRect safe;
        Side side;
        engine::Vector2 offset;
    };
    // OffsetFor takes y from the top, so {0, 3, 100, 97} is an inset of 3 at the top. The middle
    // is cut toward zero on both signs, 1.5 to 1 and -1.5 to -1, while an inset itself rounds to
    // the nearest unit.
    const Case cases[] = {
        {"whole screen", {0, 0, 100, 100}, Side::TopRight, {0, 0}},
        {"whole screen", {0, 0, 100, 100}, Side::Center, {0, 0}},
        {"left 3, right 0: the middle is 1, not 1.5", {3, 0, 97, 100}, Side::Top, {1, 0}},
        {"top 3, bottom 0: the middle is -1", {0, 3, 100, 97}, Side::Left, {0, -1}},
        {"right 7", {0, 0, 93, 100}, Side::Right, {-7, 0}},
        {"bottom 5", {0, 0, 100, 95}, Side::BottomLeft, {0, 5}},
        {"a half rounds to even", {2.5f, 0, 97.5f, 100}, Side::Left, {2, 0}},
        {"no safe area: a huge top is none", {0, 1e9f, 100, 100}, Side::Top, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Vector2 offset = UIOptimizedAnchor::OffsetFor(c.side, c.safe, 100, 100, 1);
        EXPECT_FLOAT_EQ(offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(offset.y, c.offset.y);
    }
}

// Holds a root, a top anchor, a panel and a debug label wired to one UIRootWide. A test sets the
// screen facts and then calls Build, or OnResize when the tree already stands, to have them
// applied.
class RootWideTest : public ::testing::Test {
protected:
    void UseScreen(int width, int height) {
        world.Facts().screenWidth = width;
        world.Facts().screenHeight = height;
    }
    // Links the references by hand before calling OnResize, which works through them, and leaves a
    // finished layout without a frame having run.
    void Build() {
        engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
        root = &ui.AddComponent<toolkit::Root>();
        top = &ui.CreateChild("Top").AddComponent<UIOptimizedAnchor>();
        top->side = Side::Top;
        panel = &ui.CreateChild("Panel").AddComponent<toolkit::Panel>();
        label = &ui.CreateChild("Debug").AddComponent<toolkit::Label>();
        wide = &ui.AddComponent<UIRootWide>();
        wide->uiRoot = root;
        wide->uiOptimizedAnchor = top;
        wide->uiPanel = panel;
        wide->debugLabel = label;
        wide->OnResize();
    }

    testing_support::HeadlessWorld world;
    toolkit::Root* root = nullptr;
    UIOptimizedAnchor* top = nullptr;
    toolkit::Panel* panel = nullptr;
    toolkit::Label* label = nullptr;
    UIRootWide* wide = nullptr;
};

TEST_F(RootWideTest, TheRootSizeFollowsTheScreensShape) {
    struct Case {
        int width, height;
        engine::Vector2 manual;
        engine::Vector2 virtualSize;
    };
    // Screens at least as wide as high get a manual size of 960 x 960, narrower ones 720 x 1280.
    // The smaller screen-to-manual ratio is the scale: 1125 x 2436 has 1.5625 and 1.903, so the
    // virtual height is 2436 / 1.5625 = 1559.04; 2520 x 1080 has 2.625 and 1.125, so the width is
    // 2240.
    const Case cases[] = {
        {1000, 1000, {960, 960}, {960, 960}},
        {999, 1000, {720, 1280}, {999 / (1000.0f / 1280), 1280}},
        {1125, 2436, {720, 1280}, {720, 1559.04f}},
        {2520, 1080, {960, 960}, {2240, 960}},
        {1536, 2048, {720, 1280}, {960, 1280}},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UseScreen(c.width, c.height);
        wide->OnResize();
        EXPECT_EQ(root->ManualSize(), c.manual);
        EXPECT_NEAR(root->VirtualSize().x, c.virtualSize.x, 0.01f);
        EXPECT_NEAR(root->VirtualSize().y, c.virtualSize.y, 0.01f);
    }
}

TEST_F(RootWideTest, AWholeScreenSafeAreaLeavesThePanelTheWholeRoot) {
    UseScreen(1080, 1920);
    Build();
    EXPECT_EQ(panel->ClipOffset(), (engine::Vector2{0, 0}));
    EXPECT_EQ(panel->BaseClipRegion(), (toolkit::ClipRegion{0, 0, 720, 1280}));
    EXPECT_EQ(top->SafeAreaPixelOffset(), (engine::Vector2{0, 0}));
    EXPECT_NE(label->Text().find("UIRoot size: 720 x 1280"), std::string::npos) << label->Text();
    EXPECT_NE(label->Text().find("Top offset: 0"), std::string::npos) << label->Text();
}

TEST_F(RootWideTest, TheRootForcesItsAnchorsAndFitsThePanelToTheNotch) {
    UseScreen(1125, 2436);
    SetSafeFromTop(world.Facts(), 0, 102, 1125, 2202);
    Build();
    // The anchor does not respect the safe area on its own: only the root's call moved it.
    EXPECT_FLOAT_EQ(top->SafeAreaPixelOffset().y, -101.5625f);
    EXPECT_FLOAT_EQ(top->pixelOffset.y, -65);  // in the root's units
    const float k = 1.5625f;
    // The panel uses the unrounded inset, 65.28, where the anchor above uses 65.
    EXPECT_EQ(panel->ClipOffset(), (engine::Vector2{0, -102 / k}));
    const toolkit::ClipRegion region = panel->BaseClipRegion();
    // Half the top inset plus half the bottom one: 32.64 + 42.24 = 74.88. Together with the clip
    // offset of -65.28 that puts the centre 9.6 above the screen's middle, which is the middle of
    // the safe area.
    EXPECT_FLOAT_EQ(region.centerY, 0.5f * (102 / k) + 0.5f * (2436 / k - (102 + 2202) / k));
    EXPECT_FLOAT_EQ(region.height, 2202 / k);
}

TEST_F(RootWideTest, AnAnchorLeftToItselfKeepsItsOffsetUntilForced) {
    UseScreen(1000, 1000);
    Build();
    world.Step();  // the root's own first-frame layout
    SetSafeFromTop(world.Facts(), 0, 100, 1000, 900);
    // A marker value: three frames with a changed safe area must not overwrite it while
    // respectSafeArea is off.
    top->pixelOffset = {5, 5};
    world.Step(3);
    EXPECT_EQ(top->pixelOffset, (engine::Vector2{5, 5}));
    top->respectSafeArea = true;
    world.Step();
    EXPECT_FLOAT_EQ(top->pixelOffset.y, -96);  // 100 pixels at 1.0417 a unit
}

TEST_F(RootWideTest, TheTestSafeAreaCountsOnlyInTheAuthoringTools) {
    UseScreen(1242, 2688);
    Build();
    wide->testSafeArea = true;
    wide->OnResize();
    EXPECT_EQ(panel->ClipOffset(), (engine::Vector2{0, 0}));  // playing: the device's
    world.Facts().authoring = true;
    world.Facts().playing = false;
    wide->OnResize();
    // The test area also starts 102 pixels down; at a scale of 1242 / 720 = 1.725 the offset is
    // about -59.1.
    EXPECT_FLOAT_EQ(panel->ClipOffset().y, -102 / root->PixelScale());
    // The anchors always take the device's.
    EXPECT_EQ(top->SafeAreaPixelOffset(), (engine::Vector2{0, 0}));
}

}  // namespace
