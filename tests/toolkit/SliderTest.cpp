// A position slider tapped and dragged through the UI camera.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "toolkit/Root.h"
#include "toolkit/Slider.h"
#include "toolkit/UiScene.h"
#include "toolkit/Widget.h"

namespace {

// Stands for a component beside the slider that wants to know whether the user holds it.
class HoldWatcher : public engine::Component {
public:
    void OnPress(bool pressed) override { presses.push_back(pressed); }
    std::vector<bool> presses;
};

// A 400-wide slider at y = -300: the touch area on the slider's object, a fill and a thumb.
class SliderTest : public ::testing::Test, protected testing_support::UiScene {
protected:
    std::vector<float> heard;
    engine::SceneObject& seek = ui.CreateChild("Seek");
    toolkit::Slider& slider = seek.AddComponent<toolkit::Slider>();
    HoldWatcher& watcher = seek.AddComponent<HoldWatcher>();
    toolkit::Widget& fill = seek.CreateChild("Fill").AddComponent<toolkit::Widget>();
    engine::SceneObject& thumb = seek.CreateChild("Thumb");

    SliderTest() {
        seek.GetTransform().SetLocalPosition({0, -300, 0});
        auto& area = seek.AddComponent<toolkit::Widget>();
        area.SetSize(400, 88);
        area.SetHitTarget(true);
        fill.SetSize(400, 20);
        fill.SetPivot(toolkit::Pivot::Left);
        fill.GetTransform().SetLocalPosition({-200, 0, 0});
        thumb.AddComponent<toolkit::Widget>().SetSize(40, 40);  // drawn, not a touch target
        slider.SetForeground(&fill);
        slider.SetThumb(&thumb);
        slider.onChange.Add([this](float value) { heard.push_back(value); });
        world.Step();
    }

    void Tap(float x) { UiScene::Tap(x, -300); }
};

}  // namespace

TEST_F(SliderTest, ATapPutsTheValueUnderThePointer) {
    Tap(100);
    EXPECT_EQ(slider.Value(), 0.75f);
    EXPECT_EQ(fill.Width(), 300);
    EXPECT_EQ(fill.GetTransform().LocalPosition().x, -200);
    EXPECT_EQ(thumb.GetTransform().LocalPosition().x, 100);
    EXPECT_EQ(heard, (std::vector<float>{0.75f}));
    EXPECT_EQ(watcher.presses, (std::vector<bool>{true, false}));

    // The thumb (80 to 120 now) takes no taps itself: a press on it is the slider's.
    Tap(110);
    EXPECT_EQ(slider.Value(), 0.775f);
    EXPECT_EQ(watcher.presses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SliderTest, DraggingFollowsThePointerAndStopsAtTheEnds) {
    std::vector<float> values;
    camera.PointerDown(Screen(-199, -300));
    for (float x : {0.0f, 400.0f, -100.0f}) {
        camera.PointerMove(Screen(x, -290));  // a little off the line does not matter
        world.Step();
        values.push_back(slider.Value());
        EXPECT_TRUE(slider.IsPressed());
    }
    camera.PointerUp(Screen(-100, -290));
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1, 0.25f}));
    EXPECT_FALSE(slider.IsPressed());
    EXPECT_EQ(watcher.presses, (std::vector<bool>{true, false}));
}

TEST_F(SliderTest, StepsSnapWhereThePointerLands) {
    slider.SetNumberOfSteps(5);
    struct Case {
        float x;
        float value;
    };
    for (const Case c : {Case{-80, 0.25f}, Case{-40, 0.5f}, Case{190, 1}, Case{-170, 0}}) {
        Tap(c.x);
        EXPECT_EQ(slider.Value(), c.value) << "tap at " << c.x;
    }
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.5f, 1, 0}));
}
