#include "util/Utils.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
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
    for (const char* format : {"{0", "{0}}", "}", "{", "{a}", "{-1}", "{0:x{}", "{0,}", "{ 0}",
                               "{1}", "{0:Q}", "{0:D2}"}) {
        EXPECT_THROW(Utils::Format(format, {1.5}), std::runtime_error) << format;
    }
}

TEST_F(FormatUtilsTest, AppendFormatLineLogsAndPassesFailuresOn) {
    std::string sb = "head;";
    EXPECT_EQ(&Utils::AppendFormatLine(sb, "{0} of {1}", {1, 3}), &sb);
    EXPECT_EQ(sb, "head;1 of 3\n");
    EXPECT_EQ(log_.Entries().size(), 0u);

    try {
        Utils::AppendFormatLine(sb, "{0} and {2}", {1, 2});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        ASSERT_EQ(log_.Entries().size(), 2u);
        EXPECT_EQ(log_.Entries()[0].text, "Failed to format:{0} and {2}");
        EXPECT_EQ(log_.Entries()[0].level, LogLevel::Error);
        EXPECT_EQ(log_.Entries()[1].text, e.what());
    }
    EXPECT_EQ(sb, "head;1 of 3\n");
}

}  // namespace
