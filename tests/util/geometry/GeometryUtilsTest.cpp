/*
 * Checks the intersection of two lines, each given by two points, and the scaling of pixel
 * positions to fractions of the screen. Parallel lines must throw, while the scaling reads its
 * size from the platform facts that the test sets.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "engine/Math.h"
#include "engine/platform/Platform.h"
#include "util/UtilsTestFixture.h"

namespace {

using GeometryUtilsTest = util_test::UtilsTest;

TEST_F(GeometryUtilsTest, LineIntersection) {
    using engine::Vector2;
    struct Case {
        Vector2 p1, p2, p3, p4, expected;
    };
    // The points define endless lines, not segments. In the last row the first line is y = 0 and
    // the second is y = x - 4, which meet at (4, 0), outside both pairs of points.
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0, 2}, {2, 0}, {1, 1}},
        {{2, -5}, {2, 5}, {0, 3}, {1, 3}, {2, 3}},  // vertical meets horizontal
        {{0, 0}, {1, 0}, {5, 1}, {6, 2}, {4, 0}},   // beyond both segments
    };
    for (const Case& c : cases) {
        const Vector2 point = Utils::GetLineIntersectionPoint(c.p1, c.p2, c.p3, c.p4);
        EXPECT_FLOAT_EQ(point.x, c.expected.x);
        EXPECT_FLOAT_EQ(point.y, c.expected.y);
    }
    const std::pair<Vector2, Vector2> parallel[] = {{{0, 1}, {2, 3}}, {{1, 1}, {3, 3}}};
    for (const auto& [p3, p4] : parallel) {  // the second coincides with the first line
        try {
            Utils::GetLineIntersectionPoint({0, 0}, {1, 1}, p3, p4);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Two lines are parallel !");
        }
    }
}

TEST_F(GeometryUtilsTest, PixelToScreenDividesByTheScreenSize) {
    // Width and height differ, so mixed-up axes would show: 360 / 720 = 0.5 and 320 / 1280 = 0.25.
    Facts().screenWidth = 720;
    Facts().screenHeight = 1280;
    EXPECT_EQ(Utils::PixelToScreen({360, 320}), engine::Vector2(0.5f, 0.25f));
}

}  // namespace
