/*
 * Checks random enum picks and the conversion of names and numbers to enum values. Tint gets a
 * name table through a specialization of EnumNames, and the tests by name rely on it. A failed
 * conversion returns the caller's fallback: silently for names, with an error line for numbers
 * that do not fit.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "util/UtilsTestFixture.h"

namespace {

// The gaps between the values let the tests tell declared numbers from undeclared ones such as 2
// and 7.
enum class Tint { Red = 1, Green = 5, Blue = 9 };
// Tiny and Byte have narrow underlying types, one signed and one unsigned, for the range checks;
// neither has a name table here.
enum class Tiny : std::int8_t { Zero, One };
enum class Byte : std::uint8_t { Low, High };

}  // namespace

// The unnamed namespace is closed around this, because a specialization must stand in a namespace
// that encloses its template.
template <>
struct EnumNames<Tint> {
    static constexpr EnumEntry<Tint> kEntries[] = {
        {"Red", Tint::Red}, {"Green", Tint::Green}, {"Blue", Tint::Blue}};
    static std::span<const EnumEntry<Tint>> Entries() { return kEntries; }
};

namespace {

using EnumUtilsTest = util_test::UtilsTest;

using engine::LogLevel;

TEST_F(EnumUtilsTest, RandomEnumPicksDeclaredValuesOnly) {
    std::set<Tint> picks;
    for (int i = 0; i < 200; ++i) {
        picks.insert(Utils::GetRandomEnum<Tint>());
    }
    EXPECT_EQ(picks, (std::set<Tint>{Tint::Red, Tint::Green, Tint::Blue}));
    // An empty span gives the zero value, which is not a declared Tint.
    EXPECT_EQ(Utils::GetRandomEnum(std::span<const Tint>()), Tint{});
    const Tint only[] = {Tint::Blue};
    EXPECT_EQ(Utils::GetRandomEnum(std::span<const Tint>(only)), Tint::Blue);
}

TEST_F(EnumUtilsTest, ToEnumFromNamesIsExactAndQuiet) {
    EXPECT_EQ(Utils::ToEnum("Green", Tint::Red), Tint::Green);
    EXPECT_EQ(Utils::ToEnum(std::string("Blue"), Tint::Red), Tint::Blue);
    // A different case or a trailing space is no match and gives the fallback.
    EXPECT_EQ(Utils::ToEnum("green", Tint::Red), Tint::Red);
    EXPECT_EQ(Utils::ToEnum("Green ", Tint::Red), Tint::Red);
    EXPECT_EQ(Utils::ToEnum("", Tint::Blue), Tint::Blue);
    EXPECT_EQ(Utils::ToEnum(std::string_view(), Tint::Blue), Tint::Blue);
    EXPECT_TRUE(log_.Entries().empty());
    EXPECT_EQ(EnumToName(Tint::Green), "Green");
    EXPECT_EQ(EnumToName(static_cast<Tint>(2)), "");
}

TEST_F(EnumUtilsTest, ToEnumFromNumbersTakesUndeclaredValuesButNotOutOfRangeOnes) {
    EXPECT_EQ(Utils::ToEnum(5, Tint::Red), Tint::Green);
    // 7 has no name but fits the underlying int, so it is converted without complaint.
    EXPECT_EQ(Utils::ToEnum(std::int64_t{7}, Tint::Red), static_cast<Tint>(7));
    EXPECT_EQ(Utils::ToEnum(1, Tiny::Zero), Tiny::One);
    EXPECT_TRUE(log_.Entries().empty());

    // 300 exceeds the 127 of int8_t, -1 is below the range of uint8_t, and 2^40 does not fit an
    // int. Cutting off the high bits would give 44, 255 and 0, none of which is the fallback
    // expected.
    EXPECT_EQ(Utils::ToEnum(std::int64_t{300}, Tiny::One), Tiny::One);
    EXPECT_EQ(Utils::ToEnum(-1, Byte::High), Byte::High);
    EXPECT_EQ(Utils::ToEnum(std::int64_t{1} << 40, Tint::Blue), Tint::Blue);
    ASSERT_EQ(log_.Entries().size(), 3u);
    for (const engine::LogEntry& entry : log_.Entries()) {
        EXPECT_EQ(entry.level, LogLevel::Error);
        // Searching backwards from position 0 tests for a prefix; the rest of the message is left
        // open.
        EXPECT_EQ(entry.text.rfind("Utils.ToEnum(long): ", 0), 0u) << entry.text;
    }
}

}  // namespace
