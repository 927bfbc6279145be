// The value drawn along the track in every direction, and who hears about changes.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Root.h"
#include "toolkit/Widget.h"

using testing_support::HeadlessWorld;
using toolkit::ProgressBar;

namespace {

// Members are built in the order they are declared, and each uses earlier ones, so the order must
// stay. The list of heard values comes first and therefore outlives the bar that reports into it.
class ProgressBarTest : public ::testing::Test {
protected:
    std::vector<float> heard;
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    // The comma expression adds the Root before the bar's object is created under it.
    engine::SceneObject& barObject = (ui.AddComponent<toolkit::Root>(), ui.CreateChild("Bar"));
    ProgressBar& bar = barObject.AddComponent<ProgressBar>();
    engine::SceneObject& fill = barObject.CreateChild("Fill");
    toolkit::Widget& fillWidget = fill.AddComponent<toolkit::Widget>();
    engine::SceneObject& thumb = barObject.CreateChild("Thumb");

    ProgressBarTest() {
        // An offset bar exposes any mix-up between the bar's own space and its parent's.
        barObject.GetTransform().SetLocalPosition({30, -40, 0});
        bar.onChange.Add([this](float value) { heard.push_back(value); });
    }

    // The fill's extent along x and y, in the bar's space.
    std::vector<float> FillExtent() const {
        const auto corners = fillWidget.LocalCorners();
        const engine::Vector3 at = fill.GetTransform().LocalPosition();
        return {at.x + corners[0].x, at.x + corners[2].x, at.y + corners[0].y, at.y + corners[2].y};
    }
};

// Expected positions are in the bar's space, like those FillExtent returns.
struct DirectionCase {
    ProgressBar::Direction direction;
    std::vector<float> fill;  // x from, x to, y from, y to
    engine::Vector3 thumb;
};

}  // namespace

TEST_F(ProgressBarTest, TheFillGrowsFromTheStartEdgeAndTheThumbSitsAtTheValue) {
    using D = ProgressBar::Direction;
    // A 200-long track centred on the bar, 40 across; a quarter of it filled.
    const std::vector<DirectionCase> cases = {
        {D::LeftToRight, {-100, -50, -20, 20}, {-50, 7, 0}},
        {D::RightToLeft, {50, 100, -20, 20}, {50, 7, 0}},
        {D::BottomToTop, {-20, 20, -100, -50}, {7, -50, 0}},
        {D::TopToBottom, {-20, 20, 50, 100}, {7, 50, 0}},
    };
    for (const DirectionCase& c : cases) {
        const bool horizontal = c.direction == D::LeftToRight || c.direction == D::RightToLeft;
        bar.SetDirection(c.direction);
        // The fill's size when it is attached counts as its full length, so the value goes to 1
        // before the size is set. It also makes the later 0.25 a real change in each round.
        bar.SetValueWithoutNotify(1);
        fillWidget.SetSize(horizontal ? 200 : 40, horizontal ? 40 : 200);
        fill.GetTransform().SetLocalPosition({0, 0, 0});
        // The 7 across the track must survive, as the thumb moves along the track's axis alone.
        thumb.GetTransform().SetLocalPosition({7, 7, 0});
        bar.SetForeground(&fillWidget);
        bar.SetThumb(&thumb);
        bar.SetValue(0.25f);
        // A quarter of 200 is 50, so left to right the fill runs from -100 to -50, and the thumb
        // sits at its moving end.
        EXPECT_EQ(FillExtent(), c.fill);
        EXPECT_EQ(thumb.GetTransform().LocalPosition(), c.thumb);
    }
}

TEST_F(ProgressBarTest, ValuesAreClampedAndOnlyRealChangesAreHeard) {
    bar.SetForeground(&fillWidget);  // 100 wide at full
    bar.SetValue(1.5f);
    bar.SetValue(1);
    bar.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(bar.Value(), 0.5f);
    EXPECT_EQ(fillWidget.Width(), 50);
    bar.SetValue(-2);
    bar.SetValue(std::numeric_limits<float>::quiet_NaN());
    // 1.5 is heard as 1 and -2 as 0. The repeated 1, the silent 0.5 and the NaN are not heard.
    EXPECT_EQ(heard, (std::vector<float>{1, 0}));

    // Three steps allow 0, 0.5 and 1, so 0.3 lands on 0.5.
    bar.SetNumberOfSteps(3);
    bar.SetValue(0.3f);
    EXPECT_EQ(bar.Value(), 0.5f);
    EXPECT_EQ(heard, (std::vector<float>{1, 0, 0.5f}));
}

TEST_F(ProgressBarTest, WithoutAFillTheBackgroundIsTheTrack) {
    auto& back = barObject.CreateChild("Back").AddComponent<toolkit::Widget>();
    back.SetSize(300, 20);
    // With its pivot on the left the track runs from 0 to 300, so half the value lies at 150.
    back.SetPivot(toolkit::Pivot::Left);
    bar.SetBackground(&back);
    bar.SetThumb(&thumb);
    bar.SetValue(0.5f);
    EXPECT_EQ(thumb.GetTransform().LocalPosition().x, 150);

    // The track is read where it is now: a longer background takes the thumb along.
    back.SetWidth(400);
    // The value stays at 0.5, so it is the frame that moves the thumb to half of 400.
    world.Step();
    EXPECT_EQ(thumb.GetTransform().LocalPosition().x, 200);
}
