/*
 * Exercises the static helpers of Utils from one shared gtest fixture: time, number and text
 * formatting, byte encodings, launch arguments, element access, enumerations, files and input.
 * Many tests run a table of inputs and expected results through one helper, and the expected
 * values serve as the exact record of its rounding, limits and error texts. The helpers reach
 * process-wide state (platform facts, random generator, time scale, input, cached launch
 * arguments), so the fixture resets it around each test. Log lines are part of the tested
 * behaviour and are read through the fixture's capture. Tests that change a platform fact must do
 * so before the helper first reads it.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <numeric>
#include <set>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "support/TempFolder.h"

namespace {

using engine::KeyCode;
using engine::LogCapture;
using engine::LogLevel;

// The values have gaps and leave out zero, so a helper that mistakes a position for a value, or
// treats Tint{} as a declared member, shows up in the tests.
enum class Tint { Red = 1, Green = 5, Blue = 9 };
// A signed one-byte base holds -128 to 127, which makes 300 a number ToEnum has to refuse.
enum class Tiny : std::int8_t { Zero, One };
// An unsigned base cannot hold a negative number, which gives ToEnum a second kind of range error,
// -1.
enum class Byte : std::uint8_t { Low, High };

}  // namespace

// A specialization has to sit in the namespace of its primary template, so the unnamed namespace
// is closed before it and opened again after it. It must also come before the first use of
// EnumNames<Tint>.
template <>
struct EnumNames<Tint> {
    // Name lookup and random picks for Tint draw on this table, so a new enumerator needs an entry
    // here as well.
    static constexpr EnumEntry<Tint> kEntries[] = {
        {"Red", Tint::Red}, {"Green", Tint::Green}, {"Blue", Tint::Blue}};
    // The span stays valid after the return because the array it views has static storage.
    static std::span<const EnumEntry<Tint>> Entries() { return kEntries; }
};

namespace {

// Every test starts from clean statics and the quiet default platform, and leaves its facts as
// it found them.
class UtilsTest : public ::testing::Test {
protected:
    // The order matters. The default platform goes in first so that Facts() refers to it, the
    // facts are saved before a test can change them, and seeding comes last so that nothing done
    // by the reset can alter the random sequence.
    void SetUp() override {
        engine::Platform::Install(nullptr);
        saved_ = Facts();
        engine::ResetRegistry::ResetAll();
        Utils::SeedRandom(12345);
    }
    // The default platform must come back before Facts() is used. A test may have installed a
    // platform that was a local variable of its body, and that object is gone by now, so writing
    // the saved facts through Current() first would touch a dead object.
    void TearDown() override {
        engine::Platform::Install(nullptr);
        Facts() = saved_;
        engine::ResetRegistry::ResetAll();
    }
    // Looks up the current platform on every call, so after Install the same expression refers to
    // the facts of the new platform.
    static engine::PlatformFacts& Facts() { return engine::Platform::Current().Facts(); }

    // gtest builds a new fixture object for each test, so captured lines do not carry over from
    // one test to the next.
    LogCapture log_;

private:
    // A full copy taken in SetUp, so tests can change facts freely without restoring them one by
    // one.
    engine::PlatformFacts saved_;
};

// Counts microseconds from the Unix epoch; negative values give moments before 1970.
Utils::Moment At(std::int64_t micros) {
    return Utils::Moment{std::chrono::microseconds(micros)};
}

// ---- Time --------------------------------------------------------------------------------------

TEST_F(UtilsTest, UnixTimeCutsFractionsTowardZero) {
    EXPECT_EQ(Utils::UnixStartTime().time_since_epoch().count(), 0);
    // The fraction .999999 is dropped, not rounded up to the next second.
    EXPECT_EQ(Utils::GetUnixTime(At(1'551'967'509'999'999)), 1'551'967'509);
    // -1.5 seconds gives -1, since the cut goes toward zero; rounding down would give -2.
    EXPECT_EQ(Utils::GetUnixTime(At(-1'500'000)), -1);
    EXPECT_EQ(Utils::GetUnixTime(Utils::FromUnixTime(86'400)), 86'400);
    EXPECT_EQ(Utils::FromUnixTimeMillis(1'500), At(1'500'000));
    // Far past 2038 the int answer saturates instead of wrapping.
    EXPECT_EQ(Utils::GetUnixTime(Utils::FromUnixTime(5'000'000'000)),
              std::numeric_limits<int>::max());
    // A second count this large cannot be scaled to a finer unit within 64 bits, so the conversion
    // throws rather than overflow. The millisecond version does the same at the negative end.
    EXPECT_THROW(Utils::FromUnixTime(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
    EXPECT_THROW(Utils::FromUnixTimeMillis(std::numeric_limits<std::int64_t>::min()),
                 std::out_of_range);
}

TEST_F(UtilsTest, CurrentTimesAgreeWithTheSystemClock) {
    // The three clock readings are taken in the order before, now, millis, and the lower bounds
    // below depend on that order. The five seconds of slack allow for a slow machine.
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const int now = Utils::GetUnixTime();
    const std::int64_t millis = Utils::UnixTimeMillis();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 5);
    EXPECT_GE(millis / 1000, now);
    EXPECT_LE(millis / 1000, now + 5);

    const std::string text = Utils::GetCurrentStringTime();
    // An assertion that stops the test, because the checks below index into the text and need all
    // 19 characters of "YYYY-MM-DD hh:mm:ss".
    ASSERT_EQ(text.size(), 19u) << text;
    // Holds for the years 2000 to 2099.
    EXPECT_EQ(text.substr(0, 2), "20");
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text[13], ':');
}

TEST_F(UtilsTest, StringTimeIsZeroPaddedAndCut) {
    EXPECT_EQ(Utils::FormatStringTime(At(1'551'967'509'999'999)), "2019-03-07 14:05:09");
    EXPECT_EQ(Utils::FormatStringTime(Utils::UnixStartTime()), "1970-01-01 00:00:00");
    // One microsecond before the epoch belongs to the last second of 1969. Text output thus rounds
    // down, whereas GetUnixTime cuts toward zero.
    EXPECT_EQ(Utils::FormatStringTime(At(-1)), "1969-12-31 23:59:59");
}

TEST_F(UtilsTest, Format00PadsToTwoDigits) {
    // Two digits are a minimum, so 123 stays whole, and the minus sign does not count toward them:
    // -5 becomes "-05", not "-5".
    const std::pair<int, const char*> cases[] = {
        {7, "07"}, {0, "00"}, {59, "59"}, {123, "123"}, {-5, "-05"}};
    for (const auto& [minutes, expected] : cases) {
        EXPECT_EQ(Utils::Format00(minutes), expected) << minutes;
    }
}

// ---- Numbers -----------------------------------------------------------------------------------

TEST_F(UtilsTest, RoundForUIRoundsTenthsHalfToEven) {
    // Ties go to the even tenth: 0.25 is 2.5 tenths and becomes 0.2, 0.35 is 3.5 tenths and
    // becomes 0.4, and 0.45 goes back down to 0.4. Values off the tie, such as 0.26, round to the
    // nearest tenth.
    const std::pair<float, float> cases[] = {{0.25f, 0.2f},   {0.35f, 0.4f}, {-0.25f, -0.2f},
                                             {1.04f, 1.0f},   {0.45f, 0.4f}, {0.26f, 0.3f},
                                             {12.35f, 12.4f}, {0.0f, 0.0f}};
    for (const auto& [input, expected] : cases) {
        // The float comparison forgives differences in the last bits, as tenths have no exact
        // binary form.
        EXPECT_FLOAT_EQ(Utils::RoundForUI(input), expected) << input;
    }
}

TEST_F(UtilsTest, NormSignedShowsSignAndUpToThreeDecimals) {
    // Values up to 0.0001 in size count as zero and lose their sign, as does NaN. Just beyond
    // that, 0.0002 keeps its sign although its decimals round away, giving "+0". The float nearest
    // to 1.0005 lies slightly below it, yet the expected text is "+1.001", so rounding must follow
    // the short decimal form and not the exact binary value.
    const std::pair<float, const char*> cases[] = {
        {0.00005f, "0"},     {-0.00005f, "0"},    {0.0001f, "0"},      {1.5f, "+1.5"},
        {-2.0f, "-2"},       {0.1234f, "+0.123"}, {2.0f, "+2"},        {-0.1236f, "-0.124"},
        {1.0005f, "+1.001"}, {0.0002f, "+0"},     {std::nanf(""), "0"}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Utils::NormSigned(input), expected) << input;
    }
}

TEST_F(UtilsTest, ToMbDropsTheDecimalFromTenOn) {
    // One MB is 1048576 bytes. 10433331 bytes are just under 9.95 MB and give "9.9", while
    // 10480000 bytes are about 9.99 MB, which one decimal rounds to 10.0, shown as "10". A switch
    // to whole numbers must therefore give the same text on both sides of ten.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1048576, "1"},    {1572864, "1.5"}, {10485760, "10"},
        {0, "0"},          {11010048, "11"},  // 10.5 rounds away from zero
        {10433331, "9.9"}, {10480000, "10"}, {-1572864, "-1.5"}};
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(Utils::ToMb(bytes), expected) << bytes;
    }
}

TEST_F(UtilsTest, ToRomanTakesTheLargestStepFirst) {
    // Subtractive pairs count as steps of their own: 944 is 900 + 40 + 4, so CM, XL and IV. Zero
    // is accepted and gives an empty text, although the error message names 1 as the lower bound.
    const std::pair<int, const char*> cases[] = {
        {0, ""},    {1, "I"},    {4, "IV"},       {9, "IX"},         {14, "XIV"},        {40, "XL"},
        {90, "XC"}, {400, "CD"}, {944, "CMXLIV"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}};
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(Utils::ToRoman(number), expected) << number;
    }
    // 4000 is the first number above the range and -1 the first below it; the smallest int checks
    // that no negation or subtraction comes before the range test.
    for (int bad : {4000, -1, std::numeric_limits<int>::min()}) {
        try {
            Utils::ToRoman(bad);
            // Reached when nothing was thrown. It records a failure but lets the loop go on to the
            // remaining numbers.
            ADD_FAILURE() << bad << " gave no error";
        } catch (const std::out_of_range& e) {
            // The message is compared letter by letter, so this literal and the one in Utils have
            // to change together.
            EXPECT_STREQ(e.what(), "insert value betwheen 1 and 3999");
        }
    }
}

TEST_F(UtilsTest, FormatNumberFollowsItsPattern) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // A '#' shows a digit if there is one to show, so 0.5 loses its leading zero, while '0' forces
    // one. A result that rounds to zero drops its minus sign, as -0.4 does. 1.25 gives 1.3, so
    // ties go away from zero here, unlike in RoundForUI. Other characters of the pattern, such as
    // " MB" or '+', are copied to the output.
    const Case cases[] = {{0.5, "#.##", ".5"},        {3.14159, "00.00", "03.14"},
                          {-0.4, "0", "0"},           {1e20, "0", "100000000000000000000"},
                          {9.96, "0.#", "10"},        {0.999, "0.##", "1"},
                          {42, "0 MB", "42 MB"},      {1.25, "+0.0", "+1.3"},
                          {std::nan(""), "0", "NaN"}, {-INFINITY, "0", "-Infinity"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::FormatNumber(c.value, c.pattern), c.expected) << c.pattern;
    }
    // The fraction is cut toward zero, values beyond int stop at its limits, and NaN gives 0. A
    // plain cast would be undefined for the last three inputs.
    EXPECT_EQ(Utils::ToIntSaturated(-2.9), -2);
    EXPECT_EQ(Utils::ToIntSaturated(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(Utils::ToIntSaturated(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(Utils::ToIntSaturated(std::nan("")), 0);
}

// ---- Composite formatting ----------------------------------------------------------------------

TEST_F(UtilsTest, FormatFillsPlaceholders) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* expected;
    };
    // Doubled braces stand for one brace. A width after the comma pads on the left when positive
    // and on the right when negative, and it counts characters: "ёж" is four bytes but gets one
    // space to reach width 3. A number pattern on a text argument is ignored. Spaces may follow
    // the index and surround the width, so "{0 , -3 :0}" pads "1" to "1  ".
    const Case cases[] = {
        {"{0} and {1}", {"cats", 2}, "cats and 2"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} {0}", {7}, "{0} 7"},
        {"{0:00}:{1:00}", {3, 45}, "03:45"},
        {"[{0,4}|{1,-4}]", {12, "ab"}, "[  12|ab  ]"},
        {"{0,3}", {"ёж"}, " ёж"},
        {"{0:0.#}", {2.25}, "2.3"},
        {"{0:D3} {1:F1}", {7, 2.0}, "007 2.0"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {-1.5}, "-1.5"},
        {"{0:00}", {"text"}, "text"},
        {"{0 , -3 :0}!", {1}, "1  !"},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::Format(c.format, c.args), c.expected) << c.format;
    }
}

TEST_F(UtilsTest, FormatRejectsMalformedFormats) {
    // Besides broken braces, this covers an index with no argument ({1} with one argument given),
    // an unknown specifier (Q), and D2, which needs a whole number and gets 1.5. A space before
    // the index is refused, though one after it is allowed.
    for (const char* format : {"{0", "{0}}", "}", "{", "{a}", "{-1}", "{0:x{}", "{0,}", "{ 0}",
                               "{1}", "{0:Q}", "{0:D2}"}) {
        EXPECT_THROW(Utils::Format(format, {1.5}), std::runtime_error) << format;
    }
}

TEST_F(UtilsTest, AppendFormatLineLogsAndPassesFailuresOn) {
    std::string sb = "head;";
    // The returned reference is the caller's own string, which is what lets the append helpers be
    // nested.
    EXPECT_EQ(&Utils::AppendFormatLine(sb, "{0} of {1}", {1, 3}), &sb);
    EXPECT_EQ(sb, "head;1 of 3\n");
    EXPECT_EQ(log_.Entries().size(), 0u);

    try {
        // Index 2 has no argument, so formatting fails after "{0} and " could already have been
        // written.
        Utils::AppendFormatLine(sb, "{0} and {2}", {1, 2});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // A failure leaves two error lines, first the format and then the exception's text, before
        // the exception reaches the caller. The assertion guards the two index accesses below.
        ASSERT_EQ(log_.Entries().size(), 2u);
        EXPECT_EQ(log_.Entries()[0].text, "Failed to format:{0} and {2}");
        EXPECT_EQ(log_.Entries()[0].level, LogLevel::Error);
        EXPECT_EQ(log_.Entries()[1].text, e.what());
    }
    // A failed call adds nothing, not even the part before the bad placeholder, so the caller's
    // text stays usable.
    EXPECT_EQ(sb, "head;1 of 3\n");
}

TEST_F(UtilsTest, AppendHelpersChain) {
    std::string sb;
    // The inner call runs first and hands back sb, so "a" and its line break come before "b;".
    Utils::AppendSemicolon(Utils::AppendLine(sb, "a"), "b");
    // An empty text still adds its semicolon, which is where the second one in "b;;" comes from.
    Utils::AppendSemicolon(sb, "");
    EXPECT_EQ(sb, "a\nb;;");
}

// ---- Text --------------------------------------------------------------------------------------

TEST_F(UtilsTest, MultiplyRepeats) {
    EXPECT_EQ(Utils::Multiply("ab", 3), "ababab");
    EXPECT_EQ(Utils::Multiply("ab", 0), "");
    EXPECT_EQ(Utils::Multiply("", 5), "");
    // A negative count is an error here, while LimitLength treats a negative maximum like zero.
    EXPECT_THROW(Utils::Multiply("ab", -1), std::invalid_argument);
}

TEST_F(UtilsTest, GetCapitalizedUpperCasesTheFirstLetterOfEachLanguage) {
    // The first letter may take several bytes, so upper-casing the first byte alone would not do.
    // "ß" has no single capital letter and stays, and a byte that is not valid UTF-8 passes
    // through unchanged. The last literal is split in two because a hexadecimal escape takes in
    // every hex digit after it, so "\xffabc" would be read as one oversized escape.
    const std::pair<const char*, const char*> cases[] = {{"abc", "Abc"},
                                                         {"", ""},
                                                         {"Abc", "Abc"},
                                                         {"1abc", "1abc"},
                                                         {"ābols", "Ābols"},
                                                         {"čau", "Čau"},
                                                         {"ēst", "Ēst"},
                                                         {"ģimene", "Ģimene"},
                                                         {"īss", "Īss"},
                                                         {"ķēde", "Ķēde"},
                                                         {"ļoti", "Ļoti"},
                                                         {"ņem", "Ņem"},
                                                         {"šis", "Šis"},
                                                         {"ūdens", "Ūdens"},
                                                         {"žurka", "Žurka"},
                                                         {"ёлка", "Ёлка"},
                                                         {"яблоко", "Яблоко"},
                                                         {"абв", "Абв"},
                                                         {"élan", "Élan"},
                                                         {"ß", "ß"},
                                                         {"\xff"
                                                          "abc",
                                                          "\xff"
                                                          "abc"}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Utils::GetCapitalized(std::string_view(input)), expected) << input;
    }
    const std::string word = "ūdens";
    EXPECT_EQ(Utils::GetCapitalized(&word), std::optional<std::string>("Ūdens"));
    // A null pointer gives no value at all, which callers can tell apart from the empty text that
    // an empty input gives.
    EXPECT_EQ(Utils::GetCapitalized(static_cast<const std::string*>(nullptr)), std::nullopt);
}

TEST_F(UtilsTest, LimitLengthCountsCharactersNotBytes) {
    struct Case {
        const char* input;
        int max;
        const char* expected;
    };
    // Four Cyrillic letters take eight bytes, so a maximum of 2 keeps four bytes; cutting by bytes
    // would leave one letter. A negative maximum empties the text. In the last case the two bytes
    // of the unfinished character are kept together as one character.
    const Case cases[] = {{"hello", 3, "hel"},
                          {"hello", 5, "hello"},
                          {"hi", 5, "hi"},
                          {"ёжик", 2, "ёж"},
                          {"hello", 0, ""},
                          {"hello", -1, ""},
                          {"\xE2\x82"
                           "ab",
                           1, "\xE2\x82"}};  // a cut-off character is one
    for (const Case& c : cases) {
        std::string s = c.input;
        Utils::LimitLength(s, c.max);
        EXPECT_EQ(s, c.expected) << c.input << " / " << c.max;
    }
}

TEST_F(UtilsTest, JoinPathAndSplit) {
    // The separator is a forward slash, set between the parts and not after the last.
    EXPECT_EQ(Utils::JoinPath({"Latvian", "WhatIf"}), "Latvian/WhatIf");
    EXPECT_EQ(Utils::JoinPath({}), "");

    using Pieces = std::vector<std::string>;
    // Each separator adds one piece, so neighbouring separators give an empty piece and an empty
    // text gives one empty piece, not none.
    EXPECT_EQ(Utils::Split("a,b,,c", ','), (Pieces{"a", "b", "", "c"}));
    EXPECT_EQ(Utils::Split(",", ','), (Pieces{"", ""}));
    EXPECT_EQ(Utils::Split("", ','), (Pieces{""}));
    // The limit counts pieces, not cuts: with 2 there is one cut, and the last piece keeps the
    // remaining separators. A limit of 1 returns the text whole, 0 returns nothing and a negative
    // limit is an error.
    EXPECT_EQ(Utils::Split("a,b,,c", ',', 2), (Pieces{"a", "b,,c"}));
    EXPECT_EQ(Utils::Split("a,b,,c", ',', 1), (Pieces{"a,b,,c"}));
    EXPECT_EQ(Utils::Split("a,b,,c", ',', 10), (Pieces{"a", "b", "", "c"}));
    EXPECT_EQ(Utils::Split("a,b", ',', 0), Pieces{});
    EXPECT_THROW(Utils::Split("a,b", ',', -1), std::invalid_argument);
}

TEST_F(UtilsTest, IndexOfAnySearchesCharactersFromTheStart) {
    // The second argument is a set of characters, not a word: 'o' at 4 is found before 'w' at 6.
    EXPECT_EQ(Utils::IndexOfAny("hello world", "wo"), 4);
    EXPECT_EQ(Utils::IndexOfAny("hello world", "wo", 5), 6);
    EXPECT_EQ(Utils::IndexOfAny("hello world", "xyz"), -1);
    // A start at or past the end, or a negative one, gives -1 instead of an error.
    EXPECT_EQ(Utils::IndexOfAny("hello", "o", 5), -1);
    EXPECT_EQ(Utils::IndexOfAny("hello", "o", 6), -1);
    EXPECT_EQ(Utils::IndexOfAny("hello", "o", -1), -1);
    // Positions count characters and the start itself is included. In "ёж-ёж" the dash is
    // character 2, though it begins at byte 4.
    EXPECT_EQ(Utils::IndexOfAny("ёж-ёж", "-ж", 2), 2);
    EXPECT_EQ(Utils::IndexOfAny("ёж-ёж", "ж", 2), 4);

    // The search runs backwards, and a given start is the highest position looked at. With 'o' at
    // 4 and 7, a start of 6 or 4 finds 4, and a start of 3 finds nothing.
    EXPECT_EQ(Utils::LastIndexOfAny("hello world", "o"), 7);
    EXPECT_EQ(Utils::LastIndexOfAny("hello world", "o", 6), 4);
    EXPECT_EQ(Utils::LastIndexOfAny("hello world", "o", 4), 4);
    EXPECT_EQ(Utils::LastIndexOfAny("hello world", "o", 3), -1);
    // A start equal to the length is out of range and gives -1 although 'h' is at 0; it is not
    // pulled back to the last character.
    EXPECT_EQ(Utils::LastIndexOfAny("hello", "h", 5), -1);
    EXPECT_EQ(Utils::LastIndexOfAny("", "h"), -1);
    EXPECT_EQ(Utils::LastIndexOfAny("ёж-ёж", "ё"), 3);
}

TEST_F(UtilsTest, EncodeEscapesEveryNonAsciiUtf16Unit) {
    // Escapes are written per UTF-16 unit in lower-case hex, so the emoji, which lies beyond 16
    // bits, becomes the surrogate pair d83d and de00.
    EXPECT_EQ(Utils::EncodeNonAsciiCharacters("aē€😀 z"), "a\\u0113\\u20ac\\ud83d\\ude00 z");
    EXPECT_EQ(Utils::EncodeNonAsciiCharacters("\u0080\u00ff"), "\\u0080\\u00ff");
    // A byte that is not valid UTF-8 is encoded as the replacement character, so the original byte
    // cannot be recovered by decoding.
    EXPECT_EQ(Utils::EncodeNonAsciiCharacters("a\xff"), "a\\ufffd");
    EXPECT_EQ(Utils::EncodeNonAsciiCharacters(""), "");
}

TEST_F(UtilsTest, DecodeReplacesHexEscapesAndLeavesTheRest) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\\u0113\\u20ac\\ud83d\\ude00 z", "aē€😀 z"},
        {"\\u00C9\\u00e9", "Éé"},
        {"\\u0041BC", "ABC"},
        {"\\uZZZZ", "\\uZZZZ"},          // not hexadecimal
        {"\\u12", "\\u12"},              // too short
        {"\\ud83dx", "\\ud83dx"},        // high surrogate alone
        {"\\ude00\\u0041", "\\ude00A"},  // low surrogate alone
        {"\\ud83d\\u0041", "\\ud83dA"},  // high surrogate without its partner
        {"\\\\u00e9", "\\é"},
        {"\\U00e9", "\\U00e9"},
        {"", ""}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters(std::string_view(input)), expected)
            << input;
    }
    // Null gives an empty text here, not a missing value as in GetCapitalized.
    EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters(static_cast<const std::string*>(nullptr)), "");
}

TEST_F(UtilsTest, DecodeUndoesEncode) {
    for (const char* s : {"", "plain ascii", "Ūdens un ēdiens", "Привет, ёж!", "😀👍 mixed ∑",
                          "back\\slash", "\t\n{0}"}) {
        EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters(Utils::EncodeNonAsciiCharacters(s)), s);
    }
}

// ---- Bytes -------------------------------------------------------------------------------------

std::vector<std::uint8_t> Bytes(std::string_view s) {
    // The encodings below are compared through this helper, so a fault in UTF8GetBytes would show
    // up in those tests too.
    return Utils::UTF8GetBytes(s);
}

TEST_F(UtilsTest, Base64MatchesTheStandardVectors) {
    // Three bytes fill four characters. One leftover byte gives two characters and "==", two
    // leftover bytes give three characters and "=".
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Utils::ToBase64String(Bytes(plain)), encoded);
        EXPECT_EQ(Utils::FromBase64String(encoded), Bytes(plain)) << encoded;
    }
    // Bytes that are no text, including zero, with a value that brings the '/' character into the
    // output.
    const std::vector<std::uint8_t> binary = {0x00, 0xfb, 0xff, 0x3e, 0x80};
    EXPECT_EQ(Utils::ToBase64String(binary), "APv/PoA=");
    EXPECT_EQ(Utils::FromBase64String("APv/PoA="), binary);
    // Line breaks inside the encoded text are skipped, as wrapped Base64 has them.
    EXPECT_EQ(Utils::FromBase64String("Zm9v\r\nYmFy"), Bytes("foobar"));
    // These cover a missing padding character, a character outside the alphabet, padding in the
    // wrong place, and three padding characters, which no input length produces.
    for (const char* bad : {"Zm9", "Zm$v", "Z===", "=Zm9", "Zg=a", "Zm9vY==="}) {
        EXPECT_THROW(Utils::FromBase64String(bad), std::invalid_argument) << bad;
    }
}

TEST_F(UtilsTest, Utf8BytesAndBack) {
    EXPECT_EQ(Utils::UTF8GetBytes("ē"), (std::vector<std::uint8_t>{0xC4, 0x93}));
    EXPECT_EQ(Utils::UTF8GetBytes(u"aē\U0001F600"), Bytes("aē😀"));
    // A high surrogate with no low one after it becomes U+FFFD, and the unit that follows is kept.
    EXPECT_EQ(Utils::UTF8GetBytes(std::u16string(1, u'\xD83D') + u"x"), Bytes("\uFFFDx"));
    EXPECT_EQ(Utils::GetString(Bytes("Привет ёж 😀")), "Привет ёж 😀");
    // The unfinished pair E2 82 counts as one error and gives one U+FFFD, whereas C0 can never
    // begin a character, so C0 and AF each give their own. Together with FF that makes four
    // replacements.
    const std::vector<std::uint8_t> broken = {'a', 0xFF, 0xE2, 0x82, 'b', 0xC0, 0xAF};
    EXPECT_EQ(Utils::GetString(broken), "a\uFFFD\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(Utils::GetString({}), "");
}

TEST_F(UtilsTest, HexBothWays) {
    const std::vector<std::uint8_t> bytes = {0x00, 0x0f, 0xa5, 0xff, 0x10};
    // Output is lower case with two digits for each byte; reading accepts both cases.
    EXPECT_EQ(Utils::ByteArrayToHexString(bytes), "000fa5ff10");
    EXPECT_EQ(Utils::HexToByteArray("000FA5ff10"), bytes);
    EXPECT_EQ(Utils::HexToByteArray(""), std::vector<std::uint8_t>{});
    try {
        Utils::HexToByteArray("abc");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The binary key cannot have an odd number of digits");
    }
    // Characters that are no digits are not rejected: they give what the arithmetic gives.
    EXPECT_EQ(Utils::HexToByteArray("G0"), (std::vector<std::uint8_t>{0x00}));

    // The last two rows fix the values for characters that are no digits: '!' has code 33, and 33
    // minus the 48 of '0' is -15. Callers that need checked input must test it before the call.
    const std::pair<char, int> digits[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'F', 15},
                                           {'a', 10}, {'f', 15}, {'G', 16}, {'!', -15}};
    for (const auto& [ch, value] : digits) {
        EXPECT_EQ(Utils::GetHexVal(ch), value) << ch;
    }
}

// ---- Launch address and URLs -------------------------------------------------------------------

TEST_F(UtilsTest, WebArgumentsComeFromTheQuery) {
    // The empty piece between the two ampersands is skipped, which leaves three arguments. A value
    // starts after the first '=' and may contain more of them, and a key without '=' gets an empty
    // value.
    Facts().launchAddress = "page?a=1&&b=x=y&c";
    // The launch address is parsed outside WebGL as well.
    EXPECT_FALSE(Utils::IsWebGL());
    EXPECT_EQ(Utils::GetWebArgumentsAsString(), "page?a=1&&b=x=y&c");
    const auto& arguments = Utils::GetWebArguments();
    EXPECT_EQ(arguments.size(), 3u);
    EXPECT_EQ(Utils::GetWebArgument("a"), "1");
    EXPECT_EQ(Utils::GetWebArgument("b"), "x=y");
    EXPECT_EQ(Utils::GetWebArgument("c"), "");
    // The part before the question mark is the page, not a key. Having no value is distinct from
    // the empty value of c.
    EXPECT_EQ(Utils::GetWebArgument("page"), std::nullopt);
    EXPECT_EQ(Utils::GetWebArgument("d"), std::nullopt);
}

TEST_F(UtilsTest, WebArgumentsAreReadOnceUntilReset) {
    Facts().launchAddress = "https://example.org/game";
    // This first read also stores its result, so even an empty set of arguments is kept and the
    // later change of address goes unnoticed.
    EXPECT_TRUE(Utils::GetWebArguments().empty());
    Facts().launchAddress = "https://example.org/game?language=Russian";
    EXPECT_EQ(Utils::GetWebArgument("language"), std::nullopt);

    // Drops the stored arguments but leaves the launch address in place, so the next read parses
    // the new one.
    engine::ResetRegistry::ResetAll();
    EXPECT_EQ(Utils::GetWebArgument("language"), "Russian");
}

TEST_F(UtilsTest, WebArgumentsKeepTheFirstOfTwinKeys) {
    // Both '&' and '?' end a piece, so after the leading app come k=1, k=2 and =empty. The first k
    // wins, and an empty key is stored because its piece has an '='.
    Facts().launchAddress = "app&k=1?k=2&=empty";
    EXPECT_EQ(Utils::GetWebArgument("k"), "1");
    EXPECT_EQ(Utils::GetWebArgument(""), "empty");
}

TEST_F(UtilsTest, OpenUrlLogsAndAsksThePlatform) {
    engine::Platform& platform = engine::Platform::Current();
    // Counts from here, because the platform's list may already hold addresses opened by earlier
    // tests.
    const std::size_t opened = platform.OpenedUrls().size();
    Utils::OpenURL("https://example.org/a?x=1");
    // Width and height are joined on with '&', which suits an address that already has a query,
    // and the log shows the extended address.
    Utils::OpenUrl("https://example.org/b?x=1", 320, 50, false);
    ASSERT_EQ(platform.OpenedUrls().size(), opened + 2);
    EXPECT_EQ(platform.OpenedUrls()[opened], "https://example.org/a?x=1");
    EXPECT_EQ(platform.OpenedUrls()[opened + 1], "https://example.org/b?x=1&width=320&height=50");
    EXPECT_TRUE(log_.Has("Application Opening URL: https://example.org/a?x=1"));
    EXPECT_TRUE(log_.Has("Application Opening URL: https://example.org/b?x=1&width=320&height=50"));
}

TEST_F(UtilsTest, ExternalEvalQuotesItsParameters) {
    EXPECT_EQ(Utils::ExternalEvalCall("f"), "f()");
    EXPECT_EQ(Utils::ExternalEvalCall("f", "plain"), "f('plain')");
    // Backslashes and single quotes get a backslash in front, so a parameter cannot end its quoted
    // text early. Numbers are passed as quoted text too, and an empty parameter still takes its
    // place as ''.
    EXPECT_EQ(Utils::ExternalEvalCall("f", R"(it's a\b)"), R"(f('it\'s a\\b'))");
    EXPECT_EQ(Utils::ExternalEvalCall("g", "1", "'", ""), R"(g('1','\'',''))");

    const std::size_t opened = engine::Platform::Current().OpenedUrls().size();
    Utils::ExternalEval("g", "1", "2", "3");
    // On the default platform the call is logged and no address is opened, which the unchanged
    // count confirms.
    EXPECT_TRUE(log_.HasFragment("g('1','2','3')"));
    EXPECT_EQ(engine::Platform::Current().OpenedUrls().size(), opened);
}

// ---- Element access ----------------------------------------------------------------------------

TEST_F(UtilsTest, GetArrayElementChecksTheIndex) {
    const std::vector<int> numbers = {10, 20, 30};
    const std::vector<int> empty;
    struct Case {
        const std::vector<int>* arr;
        int index;
        int expected;
        const char* error;  // nullptr: no log line
    };
    // A bad index gives the element type's default, 0 here, instead of throwing. Emptiness is
    // tested before the index, so index 0 on an empty array reports "Empty array" and not an index
    // past the end; null counts as empty.
    const Case cases[] = {
        {&numbers, 0, 10, nullptr},
        {&numbers, 2, 30, nullptr},
        {&numbers, 3, 0, "Index 3 is greater than array length: 3"},
        {&numbers, -1, 0, "Index is negative: -1"},
        {&empty, 0, 0, "Empty array"},
        {nullptr, 0, 0, "Empty array"},
    };
    for (const Case& c : cases) {
        // Each case expects an exact number of lines, so earlier ones have to go first.
        log_.Clear();
        EXPECT_EQ(Utils::GetArrayElement(c.arr, c.index, true), c.expected) << c.index;
        if (c.error) {
            ASSERT_EQ(log_.Entries().size(), 1u) << c.error;
            EXPECT_EQ(log_.Count(c.error, LogLevel::Error), 1);
        } else {
            EXPECT_TRUE(log_.Entries().empty());
        }
        log_.Clear();
        // The same table holds for the list version, now with logging off: the results stay the
        // same and the log stays empty.
        EXPECT_EQ(Utils::GetListElement(c.arr, c.index, false), c.expected);
        EXPECT_TRUE(log_.Entries().empty()) << "logged without being asked: " << c.index;
    }
}

TEST_F(UtilsTest, ListAndTextureAccessKeepTheirOwnTexts) {
    int a = 1;
    const std::vector<int*> pointers = {&a};
    EXPECT_EQ(Utils::GetListElement(pointers, 0, true), &a);
    // For pointer elements the default is null, so callers must check the result before using it.
    EXPECT_EQ(Utils::GetListElement(pointers, 1, true), nullptr);
    EXPECT_TRUE(log_.Has("Index 1 is greater than array length: 1"));

    log_.Clear();
    EXPECT_EQ(Utils::GetTextureArrayElement(&pointers, 0, true), &a);
    EXPECT_EQ(Utils::GetTextureArrayElement(&pointers, 1, true), nullptr);
    EXPECT_EQ(Utils::GetTextureArrayElement(&pointers, -2, true), nullptr);
    // The element type has to be written out, since it cannot be deduced from nullptr.
    EXPECT_EQ(Utils::GetTextureArrayElement<int*>(nullptr, 0, true), nullptr);
    ASSERT_EQ(log_.Entries().size(), 3u);
    // The texture version leaves the index and length out of its messages, unlike the array and
    // list versions.
    EXPECT_EQ(log_.Entries()[0].text, "Index is greater than array length");
    EXPECT_EQ(log_.Entries()[1].text, "Index is negative");
    EXPECT_EQ(log_.Entries()[2].text, "Empty array");
}

TEST_F(UtilsTest, RandomPicksStayInsideAndReachEveryElement) {
    const std::vector<std::string> names = {"a", "b", "c"};
    std::set<std::string> arrayPicks;
    std::set<std::string> listPicks;
    // With three elements, 200 draws make a missed one practically impossible, and the fixed seed
    // from SetUp makes the outcome repeatable.
    for (int i = 0; i < 200; ++i) {
        arrayPicks.insert(Utils::GetRandomArrayElement(&names));
        listPicks.insert(Utils::GetRandomListElement(&names));
    }
    EXPECT_EQ(arrayPicks, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(listPicks, arrayPicks);
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(UtilsTest, RandomPicksFromNothing) {
    const std::vector<int> empty;
    // Passing false turns the log line off. The three calls after it log by default, hence the
    // count of 3.
    EXPECT_EQ(Utils::GetRandomArrayElement<int>(nullptr, false), 0);
    EXPECT_TRUE(log_.Entries().empty());
    EXPECT_EQ(Utils::GetRandomArrayElement<int>(nullptr), 0);
    EXPECT_EQ(Utils::GetRandomArrayElement(&empty), 0);
    EXPECT_EQ(Utils::GetRandomListElement<int>(nullptr), 0);  // logs though it has no switch
    EXPECT_EQ(log_.Count("Empty array", LogLevel::Error), 3);
}

TEST_F(UtilsTest, ShuffleReachesEveryOrderAndKeepsTheElements) {
    std::set<std::vector<int>> orders;
    // Each round starts from the same order, so the set collects what a single shuffle can reach:
    // 3! = 6 orders.
    for (int i = 0; i < 300; ++i) {
        std::vector<int> list = {0, 1, 2};
        Utils::Shuffle(list);
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 6u);  // every permutation, including the unchanged one

    std::vector<int> none;
    std::vector<int> one = {7};
    Utils::Shuffle(none);
    Utils::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> first(20);
    std::iota(first.begin(), first.end(), 0);
    std::vector<int> second = first;
    // Seeding again before each shuffle restarts the random sequence, so both lists go through the
    // same swaps.
    Utils::SeedRandom(99);
    Utils::Shuffle(first);
    Utils::SeedRandom(99);
    Utils::Shuffle(second);
    EXPECT_EQ(first, second);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first.front(), 0);
    EXPECT_EQ(first.back(), 19);
    // Twenty sorted numbers without neighbouring twins, running from 0 to 19, must be exactly 0 to
    // 19, so nothing was lost or doubled.
    EXPECT_TRUE(std::adjacent_find(first.begin(), first.end()) == first.end());
}

TEST_F(UtilsTest, ForEachAndSwap) {
    std::vector<int> seen;
    Utils::ForEach(std::vector<int>{3, 1, 2}, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
    // An exception from the callback passes through ForEach to the caller and ends the walk.
    EXPECT_THROW(Utils::ForEach(seen,
                                [](int v) {
                                    if (v == 1) {
                                        throw std::runtime_error("stop");
                                    }
                                }),
                 std::runtime_error);

    std::string a = "a";
    std::string b = "b";
    Utils::Swap(a, b);
    EXPECT_EQ(a + b, "ba");
}

// ---- Enumerations ------------------------------------------------------------------------------

TEST_F(UtilsTest, RandomEnumPicksDeclaredValuesOnly) {
    // Picks come from the declared entries. Drawing from the numeric range 1 to 9 would soon bring
    // up values such as 2.
    std::set<Tint> picks;
    for (int i = 0; i < 200; ++i) {
        picks.insert(Utils::GetRandomEnum<Tint>());
    }
    EXPECT_EQ(picks, (std::set<Tint>{Tint::Red, Tint::Green, Tint::Blue}));
    // With nothing to pick from, the result is the zero value, which is not a declared Tint.
    EXPECT_EQ(Utils::GetRandomEnum(std::span<const Tint>()), Tint{});
    const Tint only[] = {Tint::Blue};
    EXPECT_EQ(Utils::GetRandomEnum(std::span<const Tint>(only)), Tint::Blue);
}

TEST_F(UtilsTest, ToEnumFromNamesIsExactAndQuiet) {
    EXPECT_EQ(Utils::ToEnum("Green", Tint::Red), Tint::Green);
    EXPECT_EQ(Utils::ToEnum(std::string("Blue"), Tint::Red), Tint::Blue);
    // Case and trailing spaces matter, and a name that does not match gives the fallback without a
    // log line.
    EXPECT_EQ(Utils::ToEnum("green", Tint::Red), Tint::Red);
    EXPECT_EQ(Utils::ToEnum("Green ", Tint::Red), Tint::Red);
    EXPECT_EQ(Utils::ToEnum("", Tint::Blue), Tint::Blue);
    EXPECT_EQ(Utils::ToEnum(std::string_view(), Tint::Blue), Tint::Blue);
    EXPECT_TRUE(log_.Entries().empty());
    EXPECT_EQ(EnumToName(Tint::Green), "Green");
    // A value without a declared name gives an empty text.
    EXPECT_EQ(EnumToName(static_cast<Tint>(2)), "");
}

TEST_F(UtilsTest, ToEnumFromNumbersTakesUndeclaredValuesButNotOutOfRangeOnes) {
    EXPECT_EQ(Utils::ToEnum(5, Tint::Red), Tint::Green);
    // 7 is no declared Tint but fits the underlying type, so it is passed through; callers cannot
    // assume that the result has a name.
    EXPECT_EQ(Utils::ToEnum(std::int64_t{7}, Tint::Red), static_cast<Tint>(7));
    EXPECT_EQ(Utils::ToEnum(1, Tiny::Zero), Tiny::One);
    EXPECT_TRUE(log_.Entries().empty());

    // 300 does not fit a signed byte, -1 does not fit an unsigned one, and 2 to the power of 40
    // does not fit the int beneath Tint. Each gives the fallback and one error line, where a bare
    // cast would wrap to some other value.
    EXPECT_EQ(Utils::ToEnum(std::int64_t{300}, Tiny::One), Tiny::One);
    EXPECT_EQ(Utils::ToEnum(-1, Byte::High), Byte::High);
    EXPECT_EQ(Utils::ToEnum(std::int64_t{1} << 40, Tint::Blue), Tint::Blue);
    ASSERT_EQ(log_.Entries().size(), 3u);
    for (const engine::LogEntry& entry : log_.Entries()) {
        EXPECT_EQ(entry.level, LogLevel::Error);
        // Finding the prefix at position 0, with the search limited to that position, is a test
        // for how the text starts; what follows is left open.
        EXPECT_EQ(entry.text.rfind("Utils.ToEnum(long): ", 0), 0u) << entry.text;
    }
}

// ---- Geometry, files, platform -----------------------------------------------------------------

TEST_F(UtilsTest, LineIntersection) {
    using engine::Vector2;
    struct Case {
        Vector2 p1, p2, p3, p4, expected;
    };
    // The points define endless lines, not segments. In the last case the line y = 0 meets y = x -
    // 4 at (4, 0), outside both pairs of points. The vertical case would break a solution that
    // divides by the difference in x.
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
    // Parallel lines have no common point and coinciding ones have endlessly many, so both are
    // refused with the same error.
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

TEST_F(UtilsTest, PixelToScreenDividesByTheScreenSize) {
    Facts().screenWidth = 720;
    Facts().screenHeight = 1280;
    // 360 / 720 is 0.5 and 320 / 1280 is 0.25; each axis is divided by its own size.
    EXPECT_EQ(Utils::PixelToScreen({360, 320}), engine::Vector2(0.5f, 0.25f));
}

TEST_F(UtilsTest, CopyLogsFailuresAndNeverThrows) {
    testing_support::TempFolder folder;
    const std::string source = (folder.Path() / "a.csv").string();
    const std::string target = (folder.Path() / "b.csv").string();
    const auto write = [](const std::string& path, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before Copy opens it. Binary mode keeps the bytes as they are on every
        // platform.
        std::ofstream(path, std::ios::binary) << text;
    };
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as
        // an empty text.
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write(source, "new");

    Utils::Copy(source, target, false);
    EXPECT_EQ(read(target), "new");
    EXPECT_TRUE(log_.Entries().empty());

    write(target, "old");
    // The target now exists and overwriting is off, so its content stays and two error lines
    // appear, first the paths and then the reason.
    Utils::Copy(source, target, false);
    EXPECT_EQ(read(target), "old");
    ASSERT_EQ(log_.Entries().size(), 2u);
    EXPECT_EQ(log_.Entries()[0].text, source + " -> " + target);
    EXPECT_EQ(log_.CountAt(LogLevel::Error), 2);

    Utils::Copy(source, target, true);
    EXPECT_EQ(read(target), "new");

    // Without this the two lines from the refused copy would be counted again below.
    log_.Clear();
    const std::string missing = (folder.Path() / "missing.csv").string();
    EXPECT_NO_THROW(Utils::Copy(missing, target, true));
    ASSERT_EQ(log_.Entries().size(), 2u);
    EXPECT_EQ(log_.Entries()[0].text, missing + " -> " + target);
    // The wording of the reason depends on the system, so the check asks just for some text.
    EXPECT_FALSE(log_.Entries()[1].text.empty());
}

TEST_F(UtilsTest, DeviceFacts) {
    Facts().deviceModel = "Pixel 7";
    EXPECT_EQ(Utils::GetDeviceName(), "Pixel 7");
    EXPECT_EQ(Utils::GetDeviceType(true), "Pixel 7");

    // Outside Android the level is empty and nothing is logged. On Android the result is still
    // empty here, but a log line is written.
    Facts().platform = engine::RuntimePlatform::LinuxDesktop;
    EXPECT_EQ(Utils::GetPlatformSDKLevel(), "");
    EXPECT_TRUE(log_.Entries().empty());
    Facts().platform = engine::RuntimePlatform::Android;
    EXPECT_EQ(Utils::GetPlatformSDKLevel(), "");
    EXPECT_TRUE(log_.Has("RELEASE: "));
}

// A platform whose display is larger than its window, so that full screen shows a change.
class WindowedPlatform : public engine::Platform {
public:
    // The size differs from the 800 x 600 window set in the test, so a switch to full screen is
    // visible in the facts.
    void DisplayResolution(int& width, int& height) const override {
        width = 1920;
        height = 1080;
    }
};

TEST_F(UtilsTest, FullscreenSwitchesOnlyOnChange) {
    WindowedPlatform platform;
    platform.Facts().screenWidth = 800;
    platform.Facts().screenHeight = 600;
    // The installed platform is a local object that must outlive its use; TearDown puts the
    // default one back before it touches the facts.
    engine::Platform::Install(&platform);

    // The platform starts windowed, so asking for windowed again changes nothing and logs nothing.
    Utils::SetFullscreen(false);
    EXPECT_TRUE(log_.Entries().empty());

    Utils::ToggleFullscreen();
    EXPECT_TRUE(Utils::IsFullscreen());
    EXPECT_EQ(platform.Facts().screenWidth, 1920);
    EXPECT_EQ(platform.Facts().screenHeight, 1080);
    Utils::SetFullscreen(true);
    // Still one line after the second request, which shows that asking for the current state does
    // no work.
    EXPECT_EQ(log_.Count("Set full screen to: True"), 1);

    Utils::SetFullscreen(false);
    EXPECT_FALSE(Utils::IsFullscreen());
    // Leaving full screen does not bring back the old window size: the width stays at 1920, not
    // 800.
    EXPECT_EQ(platform.Facts().screenWidth, 1920);
    EXPECT_TRUE(log_.Has("Set full screen to: False"));
}

TEST_F(UtilsTest, TimeScaleIsClampedAndPauseHasATolerance) {
    // The scale is held between 0 and 100, both ends included.
    const std::pair<float, double> cases[] = {
        {0.5f, 0.5}, {-3.0f, 0.0}, {250.0f, 100.0}, {100.0f, 100.0}, {0.0f, 0.0}};
    for (const auto& [scale, expected] : cases) {
        Utils::SetTimeScale(scale);
        EXPECT_DOUBLE_EQ(engine::Time::Scale(), expected) << scale;
    }
    // Very small scales count as paused, so a scale that is nearly zero need not be exactly zero.
    // The limit lies between 0.00005 and 0.0002.
    Utils::SetTimeScale(0.00005f);
    EXPECT_TRUE(Utils::IsPaused());
    Utils::SetTimeScale(0.0002f);
    EXPECT_FALSE(Utils::IsPaused());
    Utils::SetTimeScale(0.0f);
    EXPECT_TRUE(Utils::IsPaused());
}

TEST_F(UtilsTest, GetKeyDownNeedsExactlyTheGivenModifiers) {
    using engine::Input;
    // Starts a fresh frame, so the key press that follows counts as having gone down in this one.
    Input::BeginFrame();
    Input::KeyPressed(KeyCode::S);
    EXPECT_TRUE(Utils::GetKeyDown(KeyCode::S));
    // Control is asked for but not held, so the answer is no even though S went down.
    EXPECT_FALSE(Utils::GetKeyDown(KeyCode::S, true));
    EXPECT_FALSE(Utils::GetKeyDown(KeyCode::A));

    Input::BeginFrame();  // S is still held but no longer went down
    EXPECT_FALSE(Utils::GetKeyDown(KeyCode::S));

    struct Case {
        KeyCode modifier;
        bool control, alt, shift;
    };
    // Left and right keys count alike, and AltGr counts as Alt.
    const Case cases[] = {
        {KeyCode::LeftControl, true, false, false}, {KeyCode::RightControl, true, false, false},
        {KeyCode::LeftAlt, false, true, false},     {KeyCode::RightAlt, false, true, false},
        {KeyCode::AltGr, false, true, false},       {KeyCode::LeftShift, false, false, true},
        {KeyCode::RightShift, false, false, true}};
    for (const Case& c : cases) {
        // Releases the keys of the previous case. A modifier still held from there would make the
        // exact match fail.
        Input::Reset();
        Input::KeyPressed(c.modifier);
        Input::KeyPressed(KeyCode::S);
        EXPECT_TRUE(Utils::GetKeyDown(KeyCode::S, c.control, c.alt, c.shift));
        // Modifiers that were not asked for also block a match, so a plain shortcut does not fire
        // together with its Control variant. The next line checks the reverse: asking for three
        // while one is held.
        EXPECT_FALSE(Utils::GetKeyDown(KeyCode::S));
        EXPECT_FALSE(Utils::GetKeyDown(KeyCode::S, true, true, true));
    }
}

TEST_F(UtilsTest, BackButtonIsEscapeWithoutModifiers) {
    using engine::Input;
    Input::BeginFrame();
    EXPECT_FALSE(Utils::BackButtonWasPressed());
    Input::KeyPressed(KeyCode::Escape);
    EXPECT_TRUE(Utils::BackButtonWasPressed());
    // Escape still counts as pressed in this frame, so the changed answer comes from Shift alone:
    // modifiers are read at the time of the call, not when the key went down.
    Input::KeyPressed(KeyCode::LeftShift);
    EXPECT_FALSE(Utils::BackButtonWasPressed());
}

}  // namespace
