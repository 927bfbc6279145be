// The button row's common scale and the label-sized button background.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "gui/LabelSizeListener.h"
#include "gui/UIGridScaler.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Grid.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

namespace {

// Row builds a fresh row and fits it once. The scale the tests expect is the container's width
// over the buttons' full length, 122 for each active button less 12, held between 0.5 and 1.
class GridScalerTest : public ::testing::Test {
protected:
    // A row of `count` buttons, `active` of them shown, in a container `width` x 200.
    UIGridScaler& Row(int count, int active, float width) {
        engine::SceneObject& row = world.GetScene().CreateRoot("Row");
        auto& box = row.AddComponent<toolkit::Widget>();
        box.SetSize(width, 200);
        grid = &row.AddComponent<toolkit::Grid>();
        // Hidden buttons are made too, after the active ones, so a row can hold more children than
        // the fit counts.
        for (int i = 0; i < count; ++i) {
            row.CreateChild("Button" + std::to_string(i)).SetActive(i < active);
        }
        // The scaler's own object list is left empty, so this first Reposition fills it from the
        // children.
        auto& scaler = row.AddComponent<UIGridScaler>();
        scaler.container = &box;
        scaler.grid = grid;
        scaler.Reposition();
        return scaler;
    }
    float ScaleOf(const UIGridScaler& scaler, int child) {
        return scaler.Owner().Child(child).GetTransform().LocalScale().x;
    }

    testing_support::HeadlessWorld world;
    toolkit::Grid* grid = nullptr;
};

TEST_F(GridScalerTest, OneScaleFitsTheActiveButtonsWithinBounds) {
    struct Case {
        const char* what;
        int count, active;
        float width;
        float scale;
    };
    // Five buttons need 5 * 122 - 12 = 598: a width of 600 would give just over 1 and is capped,
    // and 200 would give 0.33 and is raised to 0.5. One button needs 110, so 88 gives 0.8. With
    // none active the scale is the least one.
    const Case cases[] = {
        {"room to spare: capped at 1", 5, 5, 600, 1},
        {"400 wide", 5, 5, 400, 400.0f / 598},
        {"200 wide: raised to the least", 5, 5, 200, 0.5f},
        {"one button", 1, 1, 88, 0.8f},
        {"all hidden", 3, 0, 600, 0.5f},
        {"hidden ones take no room", 5, 3, 300, 300.0f / 354},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIGridScaler& scaler = Row(c.count, c.active, c.width);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_FLOAT_EQ(ScaleOf(scaler, i), c.scale) << i;  // hidden ones too
        }
        EXPECT_FLOAT_EQ(grid->cellWidth, c.scale * 122);
        EXPECT_FLOAT_EQ(grid->cellHeight, c.scale * 122);
        EXPECT_TRUE(grid->repositionNow);
        // The row goes at once, before the next case makes its own. The grid pointer is stale from
        // here until Row sets it again.
        engine::DestroyNow(scaler.Owner());
    }
}

TEST_F(GridScalerTest, AnEmptyListAdoptsTheChildrenAndGoneButtonsDoNotCount) {
    UIGridScaler& scaler = Row(3, 3, 200);
    ASSERT_EQ(scaler.objects.size(), 3u);  // adopted, in child order
    EXPECT_EQ(scaler.objects[0].Get(), &scaler.Owner().Child(0));
    EXPECT_FLOAT_EQ(ScaleOf(scaler, 2), 200.0f / 354);
    engine::DestroyNow(scaler.Owner().Child(2));
    scaler.Reposition();
    EXPECT_EQ(scaler.objects.size(), 3u);  // the list keeps its entry
    // Two live buttons need 2 * 122 - 12 = 232. The destroyed one still has its entry in the list
    // but adds no length.
    EXPECT_FLOAT_EQ(ScaleOf(scaler, 0), 200.0f / 232);
}

TEST_F(GridScalerTest, AMissingContainerIsAnErrorAndScaleOne) {
    UIGridScaler& scaler = Row(2, 2, 100);
    scaler.container = nullptr;
    scaler.Reposition();
    EXPECT_TRUE(world.Log().Has("Container not found for GridScaler"));
    // Row had fitted 100 / 232 = 0.43, raised to 0.5. Without a container the buttons keep that
    // scale while the grid's cells go back to the full 122.
    EXPECT_FLOAT_EQ(ScaleOf(scaler, 0), 0.5f);  // the last fit stays
    EXPECT_FLOAT_EQ(grid->cellWidth, 122);
    scaler.CheckComponents();
    EXPECT_EQ(scaler.container.Get(), scaler.Owner().GetComponent<toolkit::Widget>());
}

TEST_F(GridScalerTest, ForceClearSaysSoWhenChildrenAreLeft) {
    UIGridScaler& scaler = Row(2, 2, 300);
    scaler.ForceClearAndFlush();  // the list still had them: no complaint
    EXPECT_FALSE(world.Log().Has("There are children!!! Must delete them"));
    EXPECT_TRUE(scaler.objects.empty());
    // The list is empty now and no frame has passed, so the children still under the row are no
    // longer accounted for.
    scaler.ForceClearAndFlush();
    EXPECT_TRUE(world.Log().Has("There are children!!! Must delete them"));
}

TEST(LabelSizeListenerTest, TheBackgroundIsTheLabelAndThePadding) {
    testing_support::HeadlessWorld world;
    engine::SceneObject& button = world.GetScene().CreateRoot("Button");
    auto& back = button.AddComponent<toolkit::Sprite>();
    engine::SceneObject& text = button.CreateChild("Label");
    text.AddComponent<toolkit::Label>().SetSize(200, 40);
    auto& listener = text.AddComponent<LabelSizeListener>();
    listener.sprite = &back;
    world.Step();
    // The padding is 40 across and 16 down: 200 + 40 = 240 and 40 + 16 = 56.
    EXPECT_FLOAT_EQ(back.Width(), 240);
    EXPECT_FLOAT_EQ(back.Height(), 56);
    // Once: a later label size is not followed.
    text.GetComponent<toolkit::Label>()->SetSize(300, 40);
    world.Step();
    EXPECT_FLOAT_EQ(back.Width(), 240);
}

}  // namespace
