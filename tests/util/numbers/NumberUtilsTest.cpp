/*
 * Checks how numbers become display text or are narrowed to int, using tables of inputs and
 * expected results. Rounding differs by function: RoundForUI takes a half to the even tenth, while
 * ToMb and FormatNumber take it away from zero. The tables therefore dwell on halves and on values
 * next to a limit.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "util/UtilsTestFixture.h"

namespace {

using NumberUtilsTest = util_test::UtilsTest;

TEST_F(NumberUtilsTest, RoundForUIRoundsTenthsHalfToEven) {
    // Ties show the rule: 0.25 is 2.5 tenths and goes to 2, 0.35 is 3.5 tenths and goes to 4, and
    // 0.45 is 4.5 tenths and goes back to 4.
    const std::pair<float, float> cases[] = {{0.25f, 0.2f},   {0.35f, 0.4f}, {-0.25f, -0.2f},
                                             {1.04f, 1.0f},   {0.45f, 0.4f}, {0.26f, 0.3f},
                                             {12.35f, 12.4f}, {0.0f, 0.0f}};
    for (const auto& [input, expected] : cases) {
        EXPECT_FLOAT_EQ(Utils::RoundForUI(input), expected) << input;
    }
}

TEST_F(NumberUtilsTest, NormSignedShowsSignAndUpToThreeDecimals) {
    // Up to 0.0001 in size a value counts as zero and has no sign. 0.0002 is beyond that and keeps
    // its plus, though its three decimals round to nothing. The float nearest 1.0005 lies just
    // below it and is still rounded up.
    const std::pair<float, const char*> cases[] = {
        {0.00005f, "0"},     {-0.00005f, "0"},    {0.0001f, "0"},      {1.5f, "+1.5"},
        {-2.0f, "-2"},       {0.1234f, "+0.123"}, {2.0f, "+2"},        {-0.1236f, "-0.124"},
        {1.0005f, "+1.001"}, {0.0002f, "+0"},     {std::nanf(""), "0"}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Utils::NormSigned(input), expected) << input;
    }
}

TEST_F(NumberUtilsTest, ToMbDropsTheDecimalFromTenOn) {
    // One MB is 1048576 bytes. 10433331 bytes are just under 9.95 MB and give 9.9, while 10480000
    // bytes are about 9.994 MB and round to 10, shown without a decimal.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1048576, "1"},    {1572864, "1.5"}, {10485760, "10"},
        {0, "0"},          {11010048, "11"},  // 10.5 rounds away from zero
        {10433331, "9.9"}, {10480000, "10"}, {-1572864, "-1.5"}};
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(Utils::ToMb(bytes), expected) << bytes;
    }
}

TEST_F(NumberUtilsTest, ToRomanTakesTheLargestStepFirst) {
    // 944 takes 900 as CM, then 40 of the remaining 44 as XL, then 4 as IV. Zero gives empty text
    // and no error, although the message below names 1 as the lower bound.
    const std::pair<int, const char*> cases[] = {
        {0, ""},    {1, "I"},    {4, "IV"},       {9, "IX"},         {14, "XIV"},        {40, "XL"},
        {90, "XC"}, {400, "CD"}, {944, "CMXLIV"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}};
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(Utils::ToRoman(number), expected) << number;
    }
    for (int bad : {4000, -1, std::numeric_limits<int>::min()}) {
        try {
            Utils::ToRoman(bad);
            ADD_FAILURE() << bad << " gave no error";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "insert value betwheen 1 and 3999");
        }
    }
}

TEST_F(NumberUtilsTest, FormatNumberFollowsItsPattern) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // A # drops a zero digit where a 0 keeps it, so 0.5 loses its leading zero and 9.96, rounded
    // to 10.0, its decimal. A negative value that rounds to zero shows no minus. NaN and infinity
    // ignore the pattern.
    const Case cases[] = {{0.5, "#.##", ".5"},        {3.14159, "00.00", "03.14"},
                          {-0.4, "0", "0"},           {1e20, "0", "100000000000000000000"},
                          {9.96, "0.#", "10"},        {0.999, "0.##", "1"},
                          {42, "0 MB", "42 MB"},      {1.25, "+0.0", "+1.3"},
                          {std::nan(""), "0", "NaN"}, {-INFINITY, "0", "-Infinity"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::FormatNumber(c.value, c.pattern), c.expected) << c.pattern;
    }
    // The fraction is cut off towards zero. Values beyond int stop at its limits and NaN gives 0,
    // where a plain C++ cast would be undefined.
    EXPECT_EQ(Utils::ToIntSaturated(-2.9), -2);
    EXPECT_EQ(Utils::ToIntSaturated(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(Utils::ToIntSaturated(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(Utils::ToIntSaturated(std::nan("")), 0);
}

}  // namespace
