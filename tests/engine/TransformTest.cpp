/*
 * Checks the arithmetic of scene transforms: world values through a parent, composed rotations
 * read back as angles, and sibling order. Each test builds a small hierarchy and compares vectors
 * through ExpectNear, because float results carry rounding error.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

}  // namespace

TEST(TransformTest, WorldPointsFollowTheParentChain) {
    SceneObject root("Root");
    SceneObject& child = root.CreateChild("Child");
    root.GetTransform().SetLocalPosition({100, 0, 0});
    root.GetTransform().SetLocalScale({2, 2, 1});
    root.GetTransform().SetLocalEulerAngles({0, 0, 90});
    child.GetTransform().SetLocalPosition({10, 0, 0});

    // Scaled to 20, turned a quarter anticlockwise, then moved.
    ExpectNear(child.GetTransform().Position(), {100, 20, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 1});

    // Backwards through the root: (100, 40) less (100, 0) is (0, 40), turned back a quarter is
    // (40, 0), halved is 20 on x.
    child.GetTransform().SetPosition({100, 40, 0});
    ExpectNear(child.GetTransform().LocalPosition(), {20, 0, 0});
    ExpectNear(
        root.GetTransform().InverseTransformPoint(root.GetTransform().TransformPoint({3, -7, 1})),
        {3, -7, 1});
}

TEST(TransformTest, RotationsComposeAndReadBackAsAngles) {
    SceneObject spinner("Spinner");
    // The preloader turns about the axis pointing into the screen.
    for (int i = 0; i < 3; ++i) {
        // A positive turn about -z is a negative one about z: three make -90, read back as 270.
        spinner.GetTransform().Rotate({0, 0, -1}, 30);
    }
    ExpectNear(spinner.GetTransform().LocalEulerAngles(), {0, 0, 270});
    ExpectNear(spinner.GetTransform().LocalRotation().Rotate({1, 0, 0}), {0, -1, 0});

    const Vector3 angles{10, 20, 30};
    ExpectNear(Quaternion::Euler(angles).EulerAngles(), angles);
    // A zero axis gives no direction to turn about; the vector must come back unchanged.
    ExpectNear(Quaternion::AngleAxis(45, {0, 0, 0}).Rotate({1, 2, 3}), {1, 2, 3});
}

TEST(TransformTest, SiblingOrderCanChange) {
    SceneObject grid("Grid");
    grid.CreateChild("A");
    grid.CreateChild("B");
    SceneObject& c = grid.CreateChild("C");
    c.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(grid.Child(0).Name(), "C");
    EXPECT_EQ(grid.Child(2).Name(), "B");
    EXPECT_EQ(c.GetTransform().SiblingIndex(), 0);
    // An index past the end means last: 99 among three children becomes 2.
    c.GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(grid.Child(2).Name(), "C");
}
