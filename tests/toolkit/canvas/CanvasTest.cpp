#include "toolkit/canvas/Canvas.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"
#include "toolkit/Sprite.h"
#include "toolkit/Texture.h"
#include "toolkit/UiScene.h"
#include "toolkit/canvas/Button.h"
#include "toolkit/canvas/Image.h"
#include "toolkit/canvas/Picture.h"
#include "toolkit/canvas/ScrollArea.h"
#include "toolkit/canvas/Text.h"

using toolkit::canvas::Box;
using toolkit::canvas::Canvas;
using toolkit::canvas::Rect;

namespace {

struct ClickCount : engine::Component {
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

// A world with the interface's root and one canvas over it; the test screen is 720 x 1280,
// one reference unit a pixel.
struct CanvasScene : testing_support::UiScene {
    engine::SceneObject& canvasObject = world.GetScene().CreateRoot("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    engine::SceneObject& AddBox(engine::SceneObject& parent, const char* name, Rect place) {
        engine::SceneObject& object = parent.CreateChild(name);
        Box& box = object.AddComponent<Box>();
        box.PinTo({0, 0}, {place.width, place.height}, {place.x, place.y});
        return object;
    }
    // Taps at a point given in canvas units (origin bottom left).
    void TapCanvas(float x, float y) { Tap(x - 360, y - 640); }
};

}  // namespace

TEST(CanvasBoxTest, AnchorsPlaceTheBoxInItsParent) {
    const Rect parent{0, 0, 720, 1280};
    struct Case {
        const char* what;
        engine::Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    } cases[] = {
        {"pinned centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {260, 590, 200, 100}},
        {"pinned bottom, moved up",
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 20},
         {640, 100},
         {40, 20, 640, 100}},
        {"stretched with an inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 700, 1240}},
        {"stretched across the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {0, 150},
         {0, 0, 720, 150}},
        {"a negative size is no size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-5, -5},
         {360, 640, 0, 0}},
    };
    for (const Case& c : cases) {
        engine::SceneObject object("box");
        Box& box = object.AddComponent<Box>();
        box.anchorMin = c.anchorMin;
        box.anchorMax = c.anchorMax;
        box.pivot = c.pivot;
        box.position = c.position;
        box.size = c.size;
        EXPECT_EQ(box.Place(parent), c.expected) << c.what;
    }
}

TEST(CanvasScaleTest, TheReferenceResolutionFitsEveryScreenShape) {
    CanvasScene scene;
    using toolkit::canvas::ScaleMode;
    struct Case {
        int width, height;
        ScaleMode mode;
        engine::Vector2 reference;
        float match, scale;
    } cases[] = {
        {720, 1280, ScaleMode::Match, {720, 1280}, 0.5f, 1},
        {1440, 2560, ScaleMode::Match, {720, 1280}, 0.5f, 2},
        {1280, 720, ScaleMode::Match, {720, 1280}, 0.5f, 1},
        {1280, 720, ScaleMode::Match, {720, 1280}, 0.0f, 1280.0f / 720},
        {1280, 720, ScaleMode::Match, {720, 1280}, 1.0f, 720.0f / 1280},
        {720, 1280, ScaleMode::Fit, {720, 960}, 0, 1},
        {1280, 720, ScaleMode::Fit, {720, 960}, 0, 0.75f},
    };
    for (const Case& c : cases) {
        scene.world.Facts().screenWidth = c.width;
        scene.world.Facts().screenHeight = c.height;
        scene.canvas.scaleMode = c.mode;
        scene.canvas.referenceSize = c.reference;
        scene.canvas.match = c.match;
        EXPECT_NEAR(scene.canvas.ScaleFactor(), c.scale, 1e-4) << c.width << "x" << c.height;
        EXPECT_NEAR(scene.canvas.FullRect().width * c.scale, c.width, 1e-2);
    }
}

// A picture that keeps its shape sits whole in the middle of its box; a box that shrinks to
// fit keeps inside its parent with its shape.
TEST(CanvasScaleTest, PicturesAndBoxesKeepTheirShape) {
    CanvasScene scene;
    engine::SceneObject& frame = scene.AddBox(scene.canvasObject, "frame", {0, 0, 400, 300});
    engine::SceneObject& object = frame.CreateChild("picture");
    Box& box = object.AddComponent<Box>();
    box.PinTo({0.5f, 0.5f}, {600, 1000});
    box.shrinksToFit = true;
    EXPECT_EQ(box.CanvasRect(), (Rect{110, 0, 180, 300}));

    auto& picture = object.AddComponent<toolkit::canvas::Picture>();
    picture.SetPicture(engine::Image::Create(200, 100));
    picture.keepShape = true;
    std::vector<toolkit::canvas::Quad> quads;
    picture.Fill(box.CanvasRect(), quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].rect, (Rect{110, 105, 180, 90}));
}

TEST(CanvasScaleTest, ABoxThatFollowsTheSafeAreaKeepsOutOfTheNotch) {
    CanvasScene scene;
    scene.world.Facts().safeArea = {0, 60, 720, 1160};  // 60 px at the bottom, 60 at the top
    engine::SceneObject& object = scene.canvasObject.CreateChild("bar");
    Box& box = object.AddComponent<Box>();
    box.anchorMin = {0, 0};
    box.anchorMax = {1, 0};
    box.pivot = {0.5f, 0};
    box.size = {0, 100};
    box.followsSafeArea = true;
    EXPECT_EQ(box.CanvasRect(), (Rect{0, 60, 720, 100}));
}

// The canvas draws after the interface's widgets, in the same list, in screen pixels.
TEST(CanvasDrawTest, CanvasBatchesComeAfterTheWidgetsInTheFrameList) {
    CanvasScene scene;
    auto& sprite = scene.ui.CreateChild("widget").AddComponent<toolkit::Sprite>();
    sprite.SetSize(100, 100);
    engine::SceneObject& boxObject = scene.AddBox(scene.canvasObject, "red", {10, 20, 200, 100});
    auto& image = boxObject.AddComponent<toolkit::canvas::Image>();
    image.color = engine::Color(1, 0, 0, 1);
    auto& picture = scene.AddBox(scene.canvasObject, "picture", {0, 0, 10, 10})
                        .AddComponent<toolkit::canvas::Picture>();  // no picture yet: draws nothing
    (void)picture;
    scene.world.Step();

    const auto& batches = engine::FrameDrawList().Batches();
    ASSERT_FALSE(batches.empty());
    const engine::DrawBatch& last = batches.back();
    ASSERT_EQ(last.vertices.size(), 6u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const engine::Vertex& v : last.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        EXPECT_EQ(v.color, (engine::Rgba8{255, 0, 0, 255}));
    }
    EXPECT_FLOAT_EQ(minX, 10);
    EXPECT_FLOAT_EQ(maxX, 210);
    EXPECT_FLOAT_EQ(minY, 1280 - 120);  // y runs down on the screen
    EXPECT_FLOAT_EQ(maxY, 1280 - 20);

    // Another frame makes the same list, not a longer one.
    const std::size_t count = batches.size();
    scene.world.Step();
    EXPECT_EQ(engine::FrameDrawList().Batches().size(), count);
}

// The frame list is kept from frame to frame: a canvas that draws the same leaves it alone
// (so the widgets below need not build theirs again), and one that changes replaces only its
// own part.
TEST(CanvasDrawTest, AnUnchangedCanvasLeavesTheKeptListAlone) {
    CanvasScene scene;
    auto& texture = scene.ui.CreateChild("widget").AddComponent<toolkit::Texture>();
    texture.SetImage(engine::Image::Create(4, 4));
    engine::SceneObject& boxObject = scene.AddBox(scene.canvasObject, "box", {0, 0, 50, 50});
    auto& image = boxObject.AddComponent<toolkit::canvas::Image>();
    scene.world.Step(2);
    const engine::DrawList& list = engine::FrameDrawList();
    const std::uint64_t version = list.Version();
    ASSERT_EQ(list.TriangleCount(), 4u);
    scene.world.Step(3);
    EXPECT_EQ(list.Version(), version);
    EXPECT_EQ(list.TriangleCount(), 4u);

    image.color = engine::Color(0, 0, 1, 1);
    scene.world.Step();
    EXPECT_EQ(list.Version(), version);
    EXPECT_EQ(list.TriangleCount(), 4u);
    EXPECT_EQ(list.Batches().back().vertices.back().color, (engine::Rgba8{0, 0, 255, 255}));

    boxObject.SetActive(false);
    scene.world.Step();
    EXPECT_EQ(list.TriangleCount(), 2u);
    texture.SetColor(engine::Color(1, 0, 0, 1));  // the widgets build theirs again
    boxObject.SetActive(true);
    scene.world.Step();
    ASSERT_EQ(list.TriangleCount(), 4u);
    EXPECT_EQ(list.Batches().front().vertices.front().color, (engine::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(list.Batches().back().vertices.back().color, (engine::Rgba8{0, 0, 255, 255}));
}

TEST(CanvasDrawTest, TextIsDrawnWithTheFontInsideItsBox) {
    CanvasScene scene;
    auto& text = scene.AddBox(scene.canvasObject, "text", {100, 100, 300, 60})
                     .AddComponent<toolkit::canvas::Text>();
    text.text = "Play again";
    text.fontSize = 400;  // far too tall: drawn smaller
    scene.world.Step();
    const engine::DrawBatch& last = engine::FrameDrawList().Batches().back();
    ASSERT_FALSE(last.vertices.empty());
    ASSERT_NE(last.image, nullptr);
    for (const engine::Vertex& v : last.vertices) {
        EXPECT_GE(v.y, 1280 - 160 - 1);
        EXPECT_LE(v.y, 1280 - 100 + 1);
    }

    // The layout is kept between frames, but a changed text is laid out again.
    const std::size_t longer = last.vertices.size();
    text.text = "Play";
    scene.world.Step();
    EXPECT_LT(engine::FrameDrawList().Batches().back().vertices.size(), longer);
}

// A canvas over the interface takes the taps it covers; elsewhere they reach the widgets.
TEST(CanvasTapTest, ACanvasButtonTakesTheTapOverAWidget) {
    CanvasScene scene;
    engine::SceneObject& widgetObject = scene.ui.CreateChild("widget");
    auto& sprite = widgetObject.AddComponent<toolkit::Sprite>();
    sprite.SetSize(720, 1280);
    sprite.SetHitTarget(true);
    auto& behind = widgetObject.AddComponent<ClickCount>();

    engine::SceneObject& buttonObject =
        scene.AddBox(scene.canvasObject, "button", {0, 0, 720, 200});
    buttonObject.AddComponent<toolkit::canvas::Image>();
    auto& button = buttonObject.AddComponent<toolkit::canvas::Button>();
    int clicks = 0;
    button.SetOnClick([&] { ++clicks; });

    scene.TapCanvas(100, 100);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind.clicks, 0);

    // Pressed, it shows darker; let go, its own colour again.
    auto& image = *buttonObject.GetComponent<toolkit::canvas::Image>();
    scene.camera.PointerDown(testing_support::UiScene::Screen(100 - 360, 100 - 640));
    EXPECT_LT(image.color.r, 1.0f);
    scene.camera.PointerUp(testing_support::UiScene::Screen(100 - 360, 100 - 640));
    EXPECT_NEAR(image.color.r, 1.0f, 1e-5);
    EXPECT_EQ(clicks, 2);

    scene.TapCanvas(100, 600);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(behind.clicks, 1);

    button.interactable = false;  // still covers what is behind it
    scene.TapCanvas(100, 100);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(behind.clicks, 1);

    buttonObject.SetActive(false);
    scene.TapCanvas(100, 100);
    EXPECT_EQ(behind.clicks, 2);
}

TEST(CanvasTapTest, TheHigherSortOrderIsOnTop) {
    CanvasScene scene;
    engine::SceneObject& lowerObject = scene.world.GetScene().CreateRoot("Lower");
    lowerObject.AddComponent<Canvas>().sortOrder = 10;  // made later, but sorted below
    scene.canvas.sortOrder = 20;
    int lower = 0, upper = 0;
    engine::SceneObject& a = scene.AddBox(scene.canvasObject, "a", {0, 0, 720, 1280});
    a.AddComponent<toolkit::canvas::Image>();
    a.AddComponent<toolkit::canvas::Button>().SetOnClick([&] { ++upper; });
    engine::SceneObject& b = scene.AddBox(lowerObject, "b", {0, 0, 720, 1280});
    b.AddComponent<toolkit::canvas::Image>();
    b.AddComponent<toolkit::canvas::Button>().SetOnClick([&] { ++lower; });
    scene.TapCanvas(300, 300);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
}

// A scroll area clips its content, for drawing and for taps, and stops it at its ends.
TEST(CanvasScrollTest, TheAreaClipsAndStopsItsContentAtItsEnds) {
    CanvasScene scene;
    engine::SceneObject& areaObject = scene.AddBox(scene.canvasObject, "area", {0, 100, 720, 400});
    areaObject.AddComponent<toolkit::canvas::Image>().color = engine::Color(0, 0, 0, 0);
    auto& area = areaObject.AddComponent<toolkit::canvas::ScrollArea>();
    engine::SceneObject& contentObject = areaObject.CreateChild("content");
    Box& content = contentObject.AddComponent<Box>();
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.size = {0, 1000};
    area.content = content;
    engine::SceneObject& row = scene.AddBox(contentObject, "row", {0, 0, 720, 100});  // bottom row
    row.AddComponent<toolkit::canvas::Image>();
    int clicks = 0;
    row.AddComponent<toolkit::canvas::Button>().SetOnClick([&] { ++clicks; });

    // The bottom row lies 600 units below the area's bottom: not drawn, not tapped there.
    scene.world.Step();
    for (const engine::DrawBatch& batch : engine::FrameDrawList().Batches()) {
        EXPECT_TRUE(batch.clip.has_value());
    }
    scene.TapCanvas(100, -450);
    EXPECT_EQ(clicks, 0);

    area.OnDrag({0, 5000});  // past the end: stops with the content's bottom at the area's
    EXPECT_EQ(content.CanvasRect(), (Rect{0, 100, 720, 1000}));
    scene.TapCanvas(100, 150);
    EXPECT_EQ(clicks, 1);

    area.OnDrag({0, -9000});  // back past the start: the content's top at the area's top
    EXPECT_EQ(content.CanvasRect(), (Rect{0, -500, 720, 1000}));
}
