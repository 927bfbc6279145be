// Table cells sized by the widgets under each child, whatever the children's pivots.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Root.h"
#include "toolkit/Table.h"
#include "toolkit/Widget.h"

using testing_support::HeadlessWorld;
using toolkit::Pivot;
using toolkit::Table;

namespace {

struct TableCase {
    Table::Direction direction;
    Pivot pivot;
    Pivot cellAlignment;
    std::vector<engine::Vector2> expected;
};

class TableTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    engine::SceneObject& list = (ui.AddComponent<toolkit::Root>(), ui.CreateChild("List"));
    Table& table = list.AddComponent<Table>();

    toolkit::Widget& AddWidget(engine::SceneObject& object, float w, float h, Pivot pivot) {
        auto& widget = object.AddComponent<toolkit::Widget>();
        widget.SetSize(w, h);
        widget.SetPivot(pivot);
        return widget;
    }
};

}  // namespace

TEST_F(TableTest, ColumnsTakeTheWidestChildAndRowsTheTallest) {
    // Column widths 120 + 10 and 60 + 10; row heights 80 + 10 and 20 + 10.
    auto& a = list.CreateChild("A");
    AddWidget(a, 100, 40, Pivot::Center);
    auto& b = list.CreateChild("B");
    AddWidget(b, 60, 80, Pivot::TopLeft);
    // C shows only through a grandchild, 10 units right of C itself.
    auto& c = list.CreateChild("C");
    auto& inner = c.CreateChild("Inner");
    inner.GetTransform().SetLocalPosition({10, 0, 0});
    AddWidget(inner, 120, 20, Pivot::BottomLeft);
    // Hidden parts take no room.
    AddWidget(b.CreateChild("Hidden"), 500, 500, Pivot::Center).Owner().SetActive(false);

    table.columns = 2;
    table.padding = {5, 5};
    const std::vector<TableCase> cases = {
        // From the top-left down; each child's widgets at the top-left of its cell.
        {Table::Direction::Down,
         Pivot::TopLeft,
         Pivot::TopLeft,
         {{55, -25}, {135, -5}, {-5, -115}}},
        // From the bottom-left up; each child's widgets centred in its cell.
        {Table::Direction::Up, Pivot::BottomLeft, Pivot::Center, {{65, 45}, {135, 85}, {-5, 95}}},
    };
    for (const TableCase& tc : cases) {
        table.direction = tc.direction;
        table.pivot = tc.pivot;
        table.cellAlignment = tc.cellAlignment;
        table.Reposition();
        std::vector<engine::Vector2> placed;
        for (const engine::SceneObject* child : {&a, &b, &c}) {
            const engine::Vector3 p = child->GetTransform().LocalPosition();
            placed.push_back({p.x, p.y});
        }
        EXPECT_EQ(placed, tc.expected);
    }
}
