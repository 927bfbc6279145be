// Widgets, panels and the draw list they make.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/Texture.h"

using testing_support::HeadlessWorld;
using toolkit::Root;

namespace {

// Starts from a UI with only a Root. Tests add widgets and panels and then read the frame's draw
// list, which is filled by Step, so a Step must come between a change and a look at the list.
class DrawOrderTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    Root& root = ui.AddComponent<Root>();

    // A 10x10 texture widget with its own image, so each lands in a batch of its own.
    toolkit::Texture& Square(engine::SceneObject& parent, const char* name, int depth) {
        auto& texture = parent.CreateChild(name).AddComponent<toolkit::Texture>();
        texture.SetImage(engine::Image::Create(1, 1));
        texture.SetSize(10, 10);
        texture.SetDepth(depth);
        return texture;
    }

    // Steps a frame and returns the image of each batch in draw order. The shared pointers are
    // copied out, so the result stays valid after later frames change the list.
    std::vector<std::shared_ptr<const engine::Image>> DrawnImages() {
        world.Step();
        std::vector<std::shared_ptr<const engine::Image>> images;
        for (const auto& batch : engine::FrameDrawList().Batches()) {
            images.push_back(batch.image);
        }
        return images;
    }
};

}  // namespace

TEST_F(DrawOrderTest, PanelsByDepthThenWidgetsByDepth) {
    auto& back = Square(ui, "Back", 5);
    auto& front = Square(ui, "Front", 1);
    auto& popup = ui.CreateChild("Popup");
    popup.AddComponent<toolkit::Panel>().SetDepth(10);
    // Its depth is far below the other two, yet it must be drawn last: the depth of the panel is
    // compared before that of the widget.
    auto& onPopup = Square(popup, "OnPopup", -100);
    const auto images = DrawnImages();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0], front.GetImage());
    EXPECT_EQ(images[1], back.GetImage());
    EXPECT_EQ(images[2], onPopup.GetImage()) << "a deeper panel draws over everything below it";

    // Turning the popup off takes its child widget out as well, leaving two of the three images.
    popup.SetActive(false);
    EXPECT_EQ(DrawnImages().size(), 2u);
}

TEST_F(DrawOrderTest, PositionsMapToScreenPixels) {
    world.Facts().screenWidth = 1440;
    world.Facts().screenHeight = 2560;  // twice the pixels of the design: scale 2
    auto& square = Square(ui, "Square", 0);
    square.SetPivot(toolkit::Pivot::TopLeft);
    // Units have their origin at the screen's centre with y pointing up, while pixels start at the
    // top left with y pointing down. At scale 2, (-360, 640) becomes (0, 0), and the far corner
    // (-350, 630) becomes (20, 20).
    square.GetTransform().SetLocalPosition({-360, 640, 0});  // the screen's top-left corner
    world.Step();
    const auto& v = engine::FrameDrawList().Batches().at(0).vertices;
    EXPECT_EQ(root.VirtualSize(), (engine::Vector2{720, 1280}));
    EXPECT_FLOAT_EQ(v[1].x, 0);  // top-left corner
    EXPECT_FLOAT_EQ(v[1].y, 0);
    EXPECT_FLOAT_EQ(v[5].x, 20);  // bottom-right corner: 10 units are 20 pixels
    EXPECT_FLOAT_EQ(v[5].y, 20);

    world.Facts().screenWidth = 1280;
    world.Facts().screenHeight = 720;
    // Read without a Step in between, so the size must follow the screen facts as soon as they
    // change.
    EXPECT_EQ(root.VirtualSize().y, 960) << "a wide screen keeps 960 units of height";
}

TEST_F(DrawOrderTest, ColoursMultiplyAndPanelsFade) {
    auto& parent = Square(ui, "Parent", 0);
    parent.SetColor({1, 0.5f, 1, 0.5f});
    auto& child = Square(parent.Owner(), "Child", 1);
    child.SetColor({0.5f, 1, 1, 1});
    // The panel's alpha joins the product: alpha is 0.5 * 1 * 0.5 = 0.25, red 1 * 0.5 and green
    // 0.5 * 1. As bytes, 127.5 rounds to 128 and 63.75 to 64.
    ui.GetComponent<toolkit::Panel>()->SetAlpha(0.5f);
    const engine::Color final = child.FinalColor();
    EXPECT_FLOAT_EQ(final.r, 0.5f);
    EXPECT_FLOAT_EQ(final.g, 0.5f);
    EXPECT_FLOAT_EQ(final.a, 0.25f);
    world.Step();
    EXPECT_EQ(engine::FrameDrawList().Batches().back().vertices[0].color,
              (engine::Rgba8{128, 128, 255, 64}));

    // Only the child is faded out, so the parent's batch is the one that remains.
    child.SetAlpha(0);
    world.Step();
    EXPECT_EQ(engine::FrameDrawList().Batches().size(), 1u) << "invisible widgets are not drawn";
}

TEST_F(DrawOrderTest, ClippingPanelsClipAndNest) {
    auto& view = ui.CreateChild("View");
    auto& panel = view.AddComponent<toolkit::Panel>();
    panel.SetClipping(toolkit::Clipping::SoftClip);
    panel.SetBaseClipRegion({0, 0, 100, 50});
    Square(view, "Inside", 0);
    world.Step();
    const auto& batch = engine::FrameDrawList().Batches().at(0);
    ASSERT_TRUE(batch.clip.has_value());
    // The screen's centre is (360, 640), and half of 100 x 50 taken from it gives the corner (310,
    // 615).
    EXPECT_EQ(*batch.clip, (engine::ClipRect{310, 615, 100, 50}));

    auto& inner = view.CreateChild("Inner");
    auto& innerPanel = inner.AddComponent<toolkit::Panel>();
    innerPanel.SetClipping(toolkit::Clipping::SoftClip);
    // Centred 50 to the right, this region covers x from 360 to 460, and the outer one 310 to 410,
    // so 360 to 410 is shared. In y the outer 615 to 665 lies wholly inside the inner 590 to 690.
    innerPanel.SetBaseClipRegion({50, 0, 100, 100});
    Square(inner, "Deep", 0);
    world.Step();
    EXPECT_EQ(*engine::FrameDrawList().Batches().back().clip, (engine::ClipRect{360, 615, 50, 50}))
        << "a clip inside a clip shows only where both do";

    // The offset moves the clip region and not the children, so the squares stay at the centre
    // while the clip leaves them.
    panel.SetClipOffset({1000, 0});
    world.Step();
    EXPECT_TRUE(engine::FrameDrawList().Batches().empty()) << "nothing left inside the clip";
}
