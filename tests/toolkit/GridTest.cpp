// Grid cells in both arrangements, gaps for inactive children, sorting, and a list that an
// entry's own click empties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "toolkit/Grid.h"
#include "toolkit/Root.h"
#include "toolkit/UiScene.h"
#include "toolkit/Widget.h"

using toolkit::Grid;
using toolkit::Pivot;

namespace {

// The base supplies the world, the ui object and the camera that the tests use; this class adds a
// list with a Grid on it.
class GridTest : public ::testing::Test, protected testing_support::UiScene {
protected:
    engine::SceneObject& list = ui.CreateChild("List");
    Grid& grid = list.AddComponent<Grid>();

    void AddEntries(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            list.CreateChild(name);
        }
    }
    // Positions in tree order, inactive children included. LayoutOrder below gives the grid's own
    // order, which differs once sorting or an inactive child comes in.
    std::vector<engine::Vector2> Positions() const {
        std::vector<engine::Vector2> out;
        for (std::size_t i = 0; i < list.ChildCount(); ++i) {
            const engine::Vector3 p = list.Child(i).GetTransform().LocalPosition();
            out.push_back({p.x, p.y});
        }
        return out;
    }
    std::vector<std::string> LayoutOrder() const {
        std::vector<std::string> out;
        for (const engine::SceneObject* child : grid.GetChildList()) {
            out.push_back(child->Name());
        }
        return out;
    }
};

struct CellCase {
    Grid::Arrangement arrangement;
    int maxPerLine;
    Pivot pivot;
    int children;
    std::vector<engine::Vector2> expected;
};

}  // namespace

TEST_F(GridTest, PlacesChildrenAtTheCentresOfTheirCells) {
    using A = Grid::Arrangement;
    // Cells are 100 x 50. From the top left, the first centre is (50, -25) and the fourth entry
    // starts a second row at -75. Five entries in columns of two need three columns, a 300 x 100
    // block whose column centres are -100, 0 and 100. Three cells ending at the bottom right span
    // x from -300 to 0, so the centres start at -250.
    const std::vector<CellCase> cases = {
        // Rows of three, growing right and down from the grid's position.
        {A::Horizontal,
         3,
         Pivot::TopLeft,
         5,
         {{50, -25}, {150, -25}, {250, -25}, {50, -75}, {150, -75}}},
        // Columns of two, the 3 x 2 block centred.
        {A::Vertical, 2, Pivot::Center, 5, {{-100, 25}, {-100, -25}, {0, 25}, {0, -25}, {100, 25}}},
        // One line without end, ending at the grid's position.
        {A::Horizontal, 0, Pivot::BottomRight, 3, {{-250, 25}, {-150, 25}, {-50, 25}}},
    };
    for (const CellCase& c : cases) {
        grid.Clear();
        // Lets the cleared entries of the previous case be destroyed before new ones are made.
        world.Step();
        for (int i = 0; i < c.children; ++i) {
            list.CreateChild("Entry" + std::to_string(i));
        }
        grid.arrangement = c.arrangement;
        grid.maxPerLine = c.maxPerLine;
        grid.pivot = c.pivot;
        grid.cellWidth = 100;
        grid.cellHeight = 50;
        // The settings above are plain fields, so nothing moves until the grid is told to place
        // its children.
        grid.Reposition();
        EXPECT_EQ(Positions(), c.expected) << "case with maxPerLine " << c.maxPerLine;
    }
}

TEST_F(GridTest, InactiveChildrenTakeNoCellUnlessTheyKeepTheirPlace) {
    AddEntries({"A", "B", "C"});
    list.Child(1).SetActive(false);
    // A position no cell has, which shows that the grid leaves the hidden child alone.
    list.Child(1).GetTransform().SetLocalPosition({7, 7, 0});
    grid.cellWidth = 100;
    grid.cellHeight = 100;

    grid.Reposition();
    EXPECT_EQ(Positions(), (std::vector<engine::Vector2>{{50, -50}, {7, 7}, {150, -50}}));
    EXPECT_EQ(LayoutOrder(), (std::vector<std::string>{"A", "C"}));

    // B now takes the second cell although it is inactive, which pushes C from 150 to 250.
    grid.hideInactive = false;
    grid.Reposition();
    EXPECT_EQ(Positions(), (std::vector<engine::Vector2>{{50, -50}, {150, -50}, {250, -50}}));
}

TEST_F(GridTest, SortingDecidesTheOrderOfTheCellsNotOfTheTree) {
    AddEntries({"b", "c", "a"});
    grid.cellWidth = 10;
    grid.sorting = Grid::Sorting::ByName;
    grid.Reposition();
    EXPECT_EQ(LayoutOrder(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.Child(2).Name(), "a");
    // "a" is still third in the tree but first in the layout, so it gets the first cell, whose
    // centre is half of 10.
    EXPECT_EQ(list.Child(2).GetTransform().LocalPosition().x, 5);

    grid.sorting = Grid::Sorting::Custom;
    grid.customSort = [](const engine::SceneObject& a, const engine::SceneObject& b) {
        return a.Name() > b.Name();
    };
    // No Reposition is needed here: GetChildList applies the current sorting when called.
    EXPECT_EQ(LayoutOrder(), (std::vector<std::string>{"c", "b", "a"}));
}

namespace {

// An entry that rebuilds the whole list when tapped, as a menu does when it changes page.
class Rebuilder : public engine::Component {
public:
    void OnClick() override {
        // Fetched before Clear, which takes this entry off its parent at once. The entry itself
        // lives until the end of the frame, so the handler can go on running.
        Grid* grid = Owner().Parent()->GetComponent<Grid>();
        grid->Clear();
        grid->Owner().CreateChild("Rebuilt");
        grid->Reposition();
    }
};

}  // namespace

TEST_F(GridTest, AnEntryMayEmptyItsOwnListFromItsClickHandler) {
    auto& entry = list.CreateChild("Entry");
    auto& widget = entry.AddComponent<toolkit::Widget>();
    widget.SetHitTarget(true);
    entry.AddComponent<Rebuilder>();
    // With a single entry, this puts the cell's centre on the grid's own position, the middle of
    // the screen, where the pointer goes down.
    grid.pivot = Pivot::Center;
    // The entry has to be placed before it is tapped.
    world.Step();

    camera.PointerDown({360, 640});
    camera.PointerUp({360, 640});
    world.Step();
    ASSERT_EQ(list.ChildCount(), 1u);
    EXPECT_EQ(list.Child(0).Name(), "Rebuilt");
}
