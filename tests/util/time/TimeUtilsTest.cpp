/*
 * Checks how Utils turns moments into Unix seconds, milliseconds and date texts, with fixed
 * moments for the exact answers and a loose comparison with the system clock for the current time.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "util/UtilsTestFixture.h"

namespace {

using TimeUtilsTest = util_test::UtilsTest;

// Builds a moment from microseconds since the Unix epoch; negative values lie before 1970.
Utils::Moment At(std::int64_t micros) {
    return Utils::Moment{std::chrono::microseconds(micros)};
}

TEST_F(TimeUtilsTest, UnixTimeCutsFractionsTowardZero) {
    EXPECT_EQ(Utils::UnixStartTime().time_since_epoch().count(), 0);
    EXPECT_EQ(Utils::GetUnixTime(At(1'551'967'509'999'999)), 1'551'967'509);
    // -1.5 seconds becomes -1, not -2, because the fraction is cut toward zero.
    EXPECT_EQ(Utils::GetUnixTime(At(-1'500'000)), -1);
    EXPECT_EQ(Utils::GetUnixTime(Utils::FromUnixTime(86'400)), 86'400);
    EXPECT_EQ(Utils::FromUnixTimeMillis(1'500), At(1'500'000));
    // Far past 2038 the int answer saturates instead of wrapping.
    EXPECT_EQ(Utils::GetUnixTime(Utils::FromUnixTime(5'000'000'000)),
              std::numeric_limits<int>::max());
    // Moments are counted in microseconds, so this many seconds times a million does not fit in 64
    // bits. The smallest millisecond count times a thousand fails the same way.
    EXPECT_THROW(Utils::FromUnixTime(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
    EXPECT_THROW(Utils::FromUnixTimeMillis(std::numeric_limits<std::int64_t>::min()),
                 std::out_of_range);
}

TEST_F(TimeUtilsTest, CurrentTimesAgreeWithTheSystemClock) {
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const int now = Utils::GetUnixTime();
    const std::int64_t millis = Utils::UnixTimeMillis();
    // The clock was read into before first, so now cannot be smaller unless the clock is set back.
    // Five seconds leave room for a slow run.
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 5);
    EXPECT_GE(millis / 1000, now);
    EXPECT_LE(millis / 1000, now + 5);

    const std::string text = Utils::GetCurrentStringTime();
    ASSERT_EQ(text.size(), 19u) << text;
    EXPECT_EQ(text.substr(0, 2), "20");
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text[13], ':');
}

TEST_F(TimeUtilsTest, StringTimeIsZeroPaddedAndCut) {
    EXPECT_EQ(Utils::FormatStringTime(At(1'551'967'509'999'999)), "2019-03-07 14:05:09");
    EXPECT_EQ(Utils::FormatStringTime(Utils::UnixStartTime()), "1970-01-01 00:00:00");
    // The date text goes down to the second before, unlike GetUnixTime, which cuts toward zero:
    // one microsecond before 1970 is already 23:59:59.
    EXPECT_EQ(Utils::FormatStringTime(At(-1)), "1969-12-31 23:59:59");
}

TEST_F(TimeUtilsTest, Format00PadsToTwoDigits) {
    // The two places are for digits, so the minus sign comes on top of them, and a longer number
    // is not cut.
    const std::pair<int, const char*> cases[] = {
        {7, "07"}, {0, "00"}, {59, "59"}, {123, "123"}, {-5, "-05"}};
    for (const auto& [minutes, expected] : cases) {
        EXPECT_EQ(Utils::Format00(minutes), expected) << minutes;
    }
}

}  // namespace
