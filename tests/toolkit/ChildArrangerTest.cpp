// What the grid and the table share: when they place their children, the after-placement
// callback, and emptying a list to refill it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Grid.h"
#include "toolkit/Root.h"
#include "toolkit/Table.h"

using testing_support::HeadlessWorld;

namespace {

// Far from every cell a test expects, so a child still here has not been placed.
constexpr engine::Vector3 kAway{999, 999, 0};

// Runs each test once per layout type. Members initialise in the order they are declared, and each
// builds on earlier ones: the world comes before the scene objects, and the list before the layout
// added to it.
template <class Layout>
class ChildArrangerTest : public ::testing::Test {
protected:
    int placements = 0;
    engine::Vector3 seenByCallback;
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    // The comma operator adds the Root first and then yields the child, so the list is created
    // under a ui that already has its Root.
    engine::SceneObject& list = (ui.AddComponent<toolkit::Root>(), ui.CreateChild("List"));
    Layout& layout = list.AddComponent<Layout>();

    engine::SceneObject& AddEntry(const char* name) {
        auto& entry = list.CreateChild(name);
        entry.GetTransform().SetLocalPosition(kAway);
        return entry;
    }

    // Reads the first child at the moment of the call, so seenByCallback shows whether placing
    // came before the callback. The list needs a child whenever it fires.
    void CountPlacements() {
        layout.onReposition = [this] {
            ++placements;
            seenByCallback = list.Child(0).GetTransform().LocalPosition();
        };
    }
};

using Layouts = ::testing::Types<toolkit::Grid, toolkit::Table>;
TYPED_TEST_SUITE(ChildArrangerTest, Layouts);

}  // namespace

TYPED_TEST(ChildArrangerTest, PlacesAtStartAndWhenAskedAtTheLayoutStage) {
    auto& first = this->AddEntry("First");
    this->AddEntry("Second");
    this->CountPlacements();
    this->world.Step();
    EXPECT_EQ(this->placements, 1);
    EXPECT_NE(first.GetTransform().LocalPosition(), kAway);
    EXPECT_EQ(this->seenByCallback, first.GetTransform().LocalPosition());

    first.GetTransform().SetLocalPosition(kAway);
    // The flag is only a request: it is served during the next Step, which also resets it.
    this->layout.repositionNow = true;
    EXPECT_EQ(first.GetTransform().LocalPosition(), kAway);  // not before the layout stage
    this->world.Step();
    EXPECT_FALSE(this->layout.repositionNow);
    EXPECT_EQ(this->placements, 2);
    EXPECT_NE(first.GetTransform().LocalPosition(), kAway);
    this->world.Step();
    EXPECT_EQ(this->placements, 2);  // once per request
}

TYPED_TEST(ChildArrangerTest, ClearTakesTheChildrenOffAtOnceAndDestroysThemAtFrameEnd) {
    // A Ref turns false once its object is destroyed, which lets the test look at the old entry
    // after it has gone.
    engine::Ref<engine::SceneObject> old = this->AddEntry("Old");
    this->AddEntry("Older");
    this->world.Step();
    // Set after the first Step, so the placement at start is not counted and the 1 below comes
    // from Clear onwards.
    this->layout.onReposition = [this] { ++this->placements; };

    this->layout.Clear();
    EXPECT_EQ(this->list.ChildCount(), 0u);
    EXPECT_TRUE(this->layout.GetChildList().empty());
    EXPECT_EQ(this->placements, 1);
    this->world.Step();
    EXPECT_FALSE(old);

    auto& fresh = this->AddEntry("Fresh");
    this->layout.Reposition();
    EXPECT_NE(fresh.GetTransform().LocalPosition(), kAway);
    EXPECT_EQ(this->layout.GetChildList(), (std::vector<engine::SceneObject*>{&fresh}));
}

TYPED_TEST(ChildArrangerTest, ClearOnASubtreeStillBeingBuiltFreesTheChildren) {
    auto detached = std::make_unique<engine::SceneObject>("Detached");
    auto& layout = detached->AddComponent<TypeParam>();
    // This tree belongs to no scene, so the child must be gone right after Clear, without a Step.
    engine::Ref<engine::SceneObject> child = detached->CreateChild("Entry");
    layout.Clear();
    EXPECT_EQ(detached->ChildCount(), 0u);
    EXPECT_FALSE(child);
}
