// Objects kept at the screen's sides and corners on tall and wide screens, and at a widget's.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Anchor.h"
#include "toolkit/Root.h"
#include "toolkit/Widget.h"

using testing_support::HeadlessWorld;
using toolkit::Anchor;

namespace {

class AnchorTest : public ::testing::Test {
protected:
    // Declared first because `ui` and `root` refer to objects in this world's scene; it is
    // therefore also destroyed last.
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    toolkit::Root& root = ui.AddComponent<toolkit::Root>();

    Anchor& MakeAnchored(engine::SceneObject& parent, Anchor::Side side) {
        auto& object = parent.CreateChild("Anchored");
        // The depth of 5 is there to show that anchoring moves x and y and leaves z alone.
        object.GetTransform().SetLocalPosition({0, 0, 5});
        auto& anchor = object.AddComponent<Anchor>();
        anchor.side = side;
        return anchor;
    }
    // Changes only the reported screen size; the tests step a frame before they look for anchors
    // in new places.
    static void SetScreen(int width, int height) {
        engine::Platform::Current().Facts().screenWidth = width;
        engine::Platform::Current().Facts().screenHeight = height;
    }
    static engine::Vector3 At(const Anchor& anchor) {
        return anchor.GetTransform().LocalPosition();
    }
    // x and y come out of float arithmetic and get a tolerance, while z must be untouched and is
    // compared exactly.
    static void ExpectAt(const Anchor& anchor, engine::Vector3 expected) {
        const engine::Vector3 at = At(anchor);
        EXPECT_NEAR(at.x, expected.x, 1e-3);
        EXPECT_NEAR(at.y, expected.y, 1e-3);
        EXPECT_EQ(at.z, expected.z);
    }
};

// Expected local positions for one side, with the test's pixel offset of (10, -20) already added.
struct SideCase {
    Anchor::Side side;
    engine::Vector2 tall;  // on 720 x 1280 pixels: 720 x 1280 units
    engine::Vector2 wide;  // on 1280 x 720 pixels: 1706.7 x 960 units
};

}  // namespace

TEST_F(AnchorTest, KeepsToItsSideOfTheScreenOnTallAndWideScreens) {
    using S = Anchor::Side;
    // The wide screen is 960 units high, so its width is 960 * 1280 / 720 = 1706.67 and half of it
    // 853.33.
    const float w = 960.0f * 1280 / 720 / 2;  // half the wide screen's width
    // The origin is the screen's centre and y grows upward. TopLeft on the tall screen is (-360,
    // 640), plus the offset (-350, 620); on the wide one the top edge is at 480, which gives y =
    // 460.
    const std::vector<SideCase> cases = {
        {S::TopLeft, {-350, 620}, {-w + 10, 460}},
        {S::Top, {10, 620}, {10, 460}},
        {S::TopRight, {370, 620}, {w + 10, 460}},
        {S::Left, {-350, -20}, {-w + 10, -20}},
        {S::Center, {10, -20}, {10, -20}},
        {S::Right, {370, -20}, {w + 10, -20}},
        {S::BottomLeft, {-350, -660}, {-w + 10, -500}},
        {S::Bottom, {10, -660}, {10, -500}},
        {S::BottomRight, {370, -660}, {w + 10, -500}},
    };
    std::vector<Anchor*> anchors;
    for (const SideCase& c : cases) {
        anchors.push_back(&MakeAnchored(ui, c.side));
        anchors.back()->pixelOffset = {10, -20};
    }
    // Going back to tall at the end shows that a position follows from the current screen alone
    // and does not build up from the previous one.
    for (bool tall : {true, false, true}) {
        SetScreen(tall ? 720 : 1280, tall ? 1280 : 720);
        world.Step();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const engine::Vector2 expected = tall ? cases[i].tall : cases[i].wide;
            EXPECT_NEAR(At(*anchors[i]).x, expected.x, 1e-3) << "case " << i << " tall " << tall;
            EXPECT_NEAR(At(*anchors[i]).y, expected.y, 1e-3) << "case " << i << " tall " << tall;
            EXPECT_EQ(At(*anchors[i]).z, 5);
        }
    }
}

TEST_F(AnchorTest, FollowsAContainerWidgetByAShareOfItsSize) {
    auto& box = ui.CreateChild("Box");
    box.GetTransform().SetLocalPosition({100, 50, 0});
    auto& boxWidget = box.AddComponent<toolkit::Widget>();
    boxWidget.SetSize(200, 100);  // from (0, 0) to (200, 100)
    auto& holder = ui.CreateChild("Holder");
    holder.GetTransform().SetLocalPosition({30, 30, 0});
    Anchor& anchor = MakeAnchored(holder, Anchor::Side::Right);
    // With a container the anchor takes its side from the widget instead of the screen, and
    // relativeOffset is a share of the widget's size: -0.25 * 200 = -50 and 0.1 * 100 = 10.
    anchor.container = &boxWidget;
    anchor.relativeOffset = {-0.25f, 0.1f};

    world.Step();
    // The box's right side has its middle at (200, 50); the offset makes that (150, 60). The
    // anchor's position is local to Holder at (30, 30), hence the subtraction, giving (120, 30).
    ExpectAt(anchor, {150 - 30, 60 - 30, 5});
    box.GetTransform().SetLocalPosition({0, 0, 0});
    world.Step();
    // With the box centred on the origin its right side is at (100, 0), so the target becomes (50,
    // 10), or (20, -20) inside Holder.
    ExpectAt(anchor, {50 - 30, 10 - 30, 5});
}

TEST_F(AnchorTest, RunOnlyOncePlacesOncePerActivation) {
    Anchor& anchor = MakeAnchored(ui, Anchor::Side::TopRight);
    anchor.runOnlyOnce = true;
    world.Step();
    EXPECT_EQ(At(anchor), engine::Vector3(360, 640, 5));

    SetScreen(1280, 720);
    world.Step();
    // The screen has changed, yet the anchor keeps the corner of the 720 x 1280 screen because it
    // has already been placed.
    EXPECT_EQ(At(anchor), engine::Vector3(360, 640, 5));

    // Switching the object off and on starts a new activation, which allows one more placement: x
    // becomes 853.33, half the wide screen.
    anchor.Owner().SetActive(false);
    anchor.Owner().SetActive(true);
    world.Step();
    EXPECT_NEAR(At(anchor).x, 960.0f * 1280 / 720 / 2, 1e-3);
}
