// A vertical scroll bar on its own: where the handle sits, and moving it by hand.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "toolkit/Root.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/UiScene.h"
#include "toolkit/Widget.h"

namespace {

// A 400-tall track at x = 300 that takes taps, with a handle that takes them too.
class ScrollBarTest : public ::testing::Test, protected testing_support::UiScene {
protected:
    std::vector<float> heard;
    engine::SceneObject& barObject = ui.CreateChild("Bar");
    toolkit::ScrollBar& bar = barObject.AddComponent<toolkit::ScrollBar>();
    toolkit::Widget& track = barObject.AddComponent<toolkit::Widget>();
    engine::SceneObject& handleObject = barObject.CreateChild("Handle");
    toolkit::Widget& handle = handleObject.AddComponent<toolkit::Widget>();

    ScrollBarTest() {
        barObject.GetTransform().SetLocalPosition({300, 0, 0});
        track.SetSize(20, 400);
        track.SetHitTarget(true);
        handle.SetSize(20, 50);
        handle.SetHitTarget(true);
        handle.SetDepth(1);
        bar.SetDirection(toolkit::ProgressBar::Direction::TopToBottom);
        bar.SetBackground(&track);
        bar.SetForeground(&handle);
        bar.onChange.Add([this](float value) { heard.push_back(value); });
        world.Step();
    }

    std::vector<float> HandleSpan() const {
        const float y = handleObject.GetTransform().LocalPosition().y;
        return {y - handle.Height() / 2, y + handle.Height() / 2};
    }
};

}  // namespace

TEST_F(ScrollBarTest, TheHandleIsAsLongAsTheShareInViewAndTravelsTheRest) {
    struct Case {
        float barSize;
        float value;
        std::vector<float> span;  // bottom, top
    };
    for (const Case& c : {Case{0.25f, 0, {100, 200}}, Case{0.25f, 1, {-200, -100}},
                          Case{0.5f, 0.5f, {-100, 100}}, Case{1, 0.7f, {-200, 200}}}) {
        bar.SetBarSize(c.barSize);
        bar.SetValue(c.value);
        EXPECT_EQ(HandleSpan(), c.span) << "size " << c.barSize << ", value " << c.value;
    }
}

TEST_F(ScrollBarTest, DraggingTheHandleAndPressingTheTrackMoveTheValue) {
    bar.SetBarSize(0.25f);                 // the handle travels 300 units
    camera.PointerDown(Screen(300, 150));  // on the handle
    camera.PointerMove(Screen(300, 100));
    world.Step();
    camera.PointerMove(Screen(300, 0));
    camera.PointerUp(Screen(300, 0));
    EXPECT_NEAR(bar.Value(), 0.5f, 1e-5);

    // Below the handle, on the bare track: the handle's centre comes to the pointer.
    camera.PointerDown(Screen(300, -125));
    camera.PointerUp(Screen(300, -125));
    EXPECT_NEAR(bar.Value(), 0.6875f / 0.75f, 1e-5);
    EXPECT_NEAR(HandleSpan()[0], -175, 1e-3);
    ASSERT_EQ(heard.size(), 3u);  // two drag steps and the jump
}
