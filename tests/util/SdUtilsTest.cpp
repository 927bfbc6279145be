/*
 * Checks time text, position setting and 32-bit cell arithmetic with fixed inputs and exact
 * results; no world or clock is needed.
 */
#include "util/SdUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "util/XY.h"

namespace {

using engine::Vector2;
using engine::Vector3;

TEST(SdUtilsTest, ToStringTimeWritesUnpaddedMinutesAndSeconds) {
    // Both parts are cut towards zero, not rounded: 125.7 is 2 whole minutes with 5.7 seconds
    // over, so "2:5". For -61 each part keeps the sign, and NaN reads as zero.
    const std::pair<float, const char*> cases[] = {
        {125.7f, "2:5"},   {59.9f, "0:59"},   {60.0f, "1:0"},        {0.0f, "0:0"},
        {3600.0f, "60:0"}, {-61.0f, "-1:-1"}, {std::nanf(""), "0:0"}};
    for (const auto& [duration, expected] : cases) {
        EXPECT_EQ(SdUtils::ToStringTime(duration), expected) << duration;
    }
    // Beyond the int range the minutes stop at its end instead of being undefined.
    EXPECT_EQ(SdUtils::ToStringTime(std::numeric_limits<float>::infinity()).substr(0, 10),
              "2147483647");
}

TEST(SdUtilsTest, SetPositionWith2DKeepsDepth) {
    engine::SceneObject sprite("sprite");
    sprite.GetTransform().SetLocalPosition({1, 2, -7});
    // A Vector2 carries no z, so the -7 set above has to survive, through the object overload here
    // and the transform overload below.
    SdUtils::SetPosition(sprite, Vector2(10, 20));
    EXPECT_EQ(sprite.GetTransform().LocalPosition(), Vector3(10, 20, -7));

    SdUtils::SetPosition(sprite.GetTransform(), Vector2(-3, 4));
    EXPECT_EQ(sprite.GetTransform().LocalPosition(), Vector3(-3, 4, -7));

    SdUtils::SetPosition(sprite.GetTransform(), Vector3(5, 6, 7));
    EXPECT_EQ(sprite.GetTransform().LocalPosition(), Vector3(5, 6, 7));
}

TEST(SdUtilsTest, XYSquaredMagnitudeWrapsIn32Bits) {
    constexpr XY cell(3, -4);
    static_assert(cell.x == 3 && cell.y == -4);
    EXPECT_EQ(cell.sqrMagnitude(), 25);
    EXPECT_EQ(XY().sqrMagnitude(), 0);
    // 50000 squared is 2,500,000,000, above the int32 limit of 2,147,483,647, so the result wraps
    // to -1,794,967,296.
    EXPECT_EQ(XY(50000, 0).sqrMagnitude(), static_cast<std::int32_t>(2'500'000'000u));
}

}  // namespace
