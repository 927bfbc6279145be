// The small UI components beside UIUtils: grid clearing, centring a tapped entry and step
// scrolling, on real scroll views in a headless world.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Grid.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Sprite.h"
#include "util/UICenterOnClick.h"
#include "util/UIScrollViewControlable.h"
#include "util/UiExtTools.h"
#include "util/WidgetSimpleOutline.h"

using engine::SceneObject;
using testing_support::HeadlessWorld;

namespace {

// A clipping list window 400 x 400 at the root's centre over a column of ten 200-unit rows
// (2000 units of content), the view of type V.
template <class V>
struct ListFixture {
    // The members depend on one another from top to bottom: the panel is set up before the view is
    // added to the same object, and the grid fills a column that already hangs below the list.
    HeadlessWorld world;
    SceneObject& ui = world.GetScene().CreateRoot("UI");
    toolkit::Root& root = ui.AddComponent<toolkit::Root>();
    SceneObject& list = ui.CreateChild("List");
    toolkit::Panel& panel = [this]() -> toolkit::Panel& {
        auto& p = list.AddComponent<toolkit::Panel>();
        p.SetClipping(toolkit::Clipping::SoftClip);
        p.SetBaseClipRegion({0, 0, 400, 400});
        return p;
    }();
    V& view = list.AddComponent<V>();
    SceneObject& column = list.CreateChild("Column");
    toolkit::Grid& grid = [this]() -> toolkit::Grid& {
        auto& g = column.AddComponent<toolkit::Grid>();
        g.arrangement = toolkit::Grid::Arrangement::Vertical;
        g.cellWidth = 400;
        g.cellHeight = 200;
        g.pivot = toolkit::Pivot::Top;
        // Half the window's height, 400 / 2, puts the column's origin at the window's top edge,
        // and the Top pivot lets the rows run down from there.
        column.GetTransform().SetLocalPosition({0, 200, 0});
        for (int i = 0; i < 10; ++i) {
            auto& row = column.CreateChild("Row" + std::to_string(i));
            auto& sprite = row.AddComponent<toolkit::Sprite>();
            sprite.SetSize(400, 200);
        }
        g.Reposition();
        return g;
    }();

    // Scrolling moves the list object itself, so its y tells how far the content has shifted.
    float ContentShift() const { return list.GetTransform().LocalPosition().y; }
};

}  // namespace

TEST(UiExtToolsTest, ClearGridEmptiesTheGridAtOnceAndAnEmptyGridOnlyLaysOut) {
    ListFixture<toolkit::ScrollView> f;
    int layouts = 0;
    f.grid.onReposition = [&] { ++layouts; };
    UiExtTools::ClearGrid(&f.grid);
    // Read before any frame has passed: the rows must leave the grid within the call, even if
    // their destruction finishes later.
    EXPECT_EQ(f.column.ChildCount(), 0u);
    EXPECT_EQ(layouts, 1);
    f.world.Step();
    EXPECT_EQ(f.world.Find("Row0"), nullptr);
    // The frame in between may have laid the grid out again, so the second call is measured
    // against a fresh count.
    const int before = layouts;
    UiExtTools::ClearGrid(&f.grid);
    EXPECT_EQ(layouts, before + 1);
    UiExtTools::ClearGrid(nullptr);
}

TEST(UIScrollViewControlableTest, ScrollDownShowsMoreOfTheEndAndScrollUpGoesBack) {
    ListFixture<UIScrollViewControlable> f;
    f.world.Step();
    f.view.scrollDelta = 300;
    const float start = f.ContentShift();
    f.view.ScrollDown();
    // Two seconds let the movement come to rest before it is measured.
    f.world.Advance(2);
    const float down = f.ContentShift();
    EXPECT_GT(down, start + 100);  // the content moved up: rows further down came into view
    f.view.ScrollUp();
    f.world.Advance(2);
    EXPECT_NEAR(f.ContentShift(), start, 1);
}

TEST(UICenterOnClickTest, ATappedRowSpringsToTheMiddleOfAClippingList) {
    ListFixture<toolkit::ScrollView> f;
    // The fifth row lies 4 x 200 = 800 units below the first, outside the 400-unit window, with
    // enough rows on either side to bring it to the middle.
    SceneObject& row = f.column.Child(4);
    auto& center = row.AddComponent<UICenterOnClick>();
    row.AddComponent<WidgetSimpleOutline>();
    f.world.Step();
    ASSERT_EQ(center.GetPanel(), &f.panel);

    center.OnClick();
    f.world.Step();
    const float afterOneFrame = row.GetTransform().Position().y;
    EXPECT_NE(afterOneFrame, 0);  // a spring, not a jump
    f.world.Advance(3);
    EXPECT_NEAR(row.GetTransform().Position().y, 0, 1);
    EXPECT_EQ(f.list.GetTransform().LocalPosition().x, 0);  // a vertical list moves only up/down

    // With true the place is checked after a single frame and to a tighter tolerance. The row is
    // already in the middle, so it has to stay there.
    center.Center(true);
    f.world.Step();
    EXPECT_NEAR(row.GetTransform().Position().y, 0, 0.1f);
}

TEST(UICenterOnClickTest, DoesNothingWithoutAClippingPanel) {
    ListFixture<toolkit::ScrollView> f;
    // The panel is still found above the row, but without clipping it has no window to centre in.
    f.panel.SetClipping(toolkit::Clipping::None);
    SceneObject& row = f.column.Child(4);
    auto& center = row.AddComponent<UICenterOnClick>();
    f.world.Step();
    const engine::Vector3 before = f.list.GetTransform().LocalPosition();
    center.Center(true);
    // Several frames are run so that a spring started by mistake would have moved the list.
    f.world.Step(5);
    EXPECT_EQ(f.list.GetTransform().LocalPosition(), before);

    SceneObject& loose = f.ui.CreateChild("Loose");
    loose.AddComponent<UICenterOnClick>().Center(true);  // no panel above: nothing
}
