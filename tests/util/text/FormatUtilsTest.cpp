/*
 * Checks Utils::Format, its appending variant, and its agreement with toolkit::FormatText.
 * Arguments are numbers or text, and a placeholder may give an index, an alignment and a pattern.
 * Utils::Format reports a bad format by throwing, while FormatText returns an empty optional, so
 * the comparison maps one onto the other.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "toolkit/TextFormat.h"
#include "util/UtilsTestFixture.h"

namespace {

using FormatUtilsTest = util_test::UtilsTest;

using engine::LogLevel;

TEST_F(FormatUtilsTest, FormatFillsPlaceholders) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* expected;
    };
    // A positive alignment pads on the left and a negative one on the right, counted in
    // characters: the two Cyrillic letters take four bytes but get one space to reach 3. A number
    // pattern has no effect on text. Spaces may stand around the comma and before the colon,
    // though not before the index, as the next test shows.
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

TEST_F(FormatUtilsTest, FormatRejectsMalformedFormats) {
    // The one argument is the double 1.5, so index 1 is missing and D2, which wants a whole
    // number, fails, where D3 worked above with the int 7.
    for (const char* format : {"{0", "{0}}", "}", "{", "{a}", "{-1}", "{0:x{}", "{0,}", "{ 0}",
                               "{1}", "{0:Q}", "{0:D2}"}) {
        EXPECT_THROW(Utils::Format(format, {1.5}), std::runtime_error) << format;
    }
}

TEST_F(FormatUtilsTest, AppendFormatLineLogsAndPassesFailuresOn) {
    std::string sb = "head;";
    // Comparing addresses proves that the caller's own string is returned, so calls can be
    // chained.
    EXPECT_EQ(&Utils::AppendFormatLine(sb, "{0} of {1}", {1, 3}), &sb);
    EXPECT_EQ(sb, "head;1 of 3\n");
    EXPECT_EQ(log_.Entries().size(), 0u);

    try {
        // Index 2 is missing among two arguments. The format is logged first, then the message of
        // the exception, which still reaches the caller.
        Utils::AppendFormatLine(sb, "{0} and {2}", {1, 2});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        ASSERT_EQ(log_.Entries().size(), 2u);
        EXPECT_EQ(log_.Entries()[0].text, "Failed to format:{0} and {2}");
        EXPECT_EQ(log_.Entries()[0].level, LogLevel::Error);
        EXPECT_EQ(log_.Entries()[1].text, e.what());
    }
    // Although {0} could be filled, no part of the failed line is left in the string.
    EXPECT_EQ(sb, "head;1 of 3\n");
}

// The localization table formats its texts with toolkit::FormatText and the app's own code with
// Utils::Format, on the same table texts: a text must work, or fail, through both alike.
TEST_F(FormatUtilsTest, FormatsAndFailsWhereTheTableFormatterDoes) {
    const std::vector<std::string> texts = {"ёж", "b"};
    const std::vector<FormatArg> args = {"ёж", "b"};
    // The triple braces are an escaped brace around a placeholder and give the first text in
    // single braces. Leading zeros are allowed, so 0000001 is index 1.
    for (const char* format : {"{0} {1}", "{1,4}|{0,-4}|", "{0:00}", "{{{0}}}", "{0000001}",
                               "{0,999999}", "{0 , -3 }"}) {
        SCOPED_TRACE(format);
        const std::optional<std::string> table = toolkit::FormatText(format, texts);
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(Utils::Format(format, args), *table);
    }
    // The padding is the cap less the two characters of the text, while size() counts bytes, hence
    // the four bytes of the text added back.
    EXPECT_EQ(Utils::Format("{0,999999}", args).size(),
              toolkit::kMaxFormatAlignment - 2 + std::string("ёж").size())
        << "a huge alignment pads only up to the cap";

    struct Failing {
        const char* format;
        const char* error;
    };
    const char* malformed = "Input string was not in a correct format.";
    const char* missing =
        "Index (zero based) must be greater than or equal to zero and less than the size of the "
        "argument list.";
    // Six digits mark the border: 999999 is read as a number and fails only for want of such an
    // argument, while 1000000 is already malformed, as an index and as an alignment.
    const Failing failing[] = {{"{0", malformed},
                               {"{ 0}", malformed},
                               {"a}", malformed},
                               {"{0,}", malformed},
                               {"{1000000}", malformed},
                               {"{0,1000000}", malformed},
                               {"{99999999999}", malformed},
                               {"{2}", missing},
                               {"{999999}", missing}};
    for (const Failing& f : failing) {
        SCOPED_TRACE(f.format);
        EXPECT_EQ(toolkit::FormatText(f.format, texts), std::nullopt);
        try {
            Utils::Format(f.format, args);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), f.error);
        }
    }
}

}  // namespace
