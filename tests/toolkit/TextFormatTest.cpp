/*
 * Checks composite formatting, where items such as {index,alignment:pattern} in a format are
 * replaced by argument texts. The Format helper runs FormatComposite on a list of strings and
 * returns the failure, the output and the items that were asked for. The tests cover the order of
 * the requests, which fault is reported, the cap on padding and an exception thrown while an
 * argument's text is made.
 */
#include "toolkit/TextFormat.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using toolkit::FormatFailure;
using toolkit::FormatItem;

// FormatComposite with texts for arguments, also recording which items it asked for.
struct Formatted {
    std::optional<FormatFailure> failure;
    std::string out;
    std::vector<std::pair<std::size_t, std::string>> asked;
};

// Indexing args without a check relies on FormatComposite refusing an index of args.size() or more
// before it calls back.
Formatted Format(std::string_view format, const std::vector<std::string>& args) {
    Formatted run;
    run.failure = toolkit::FormatComposite(
        format, args.size(),
        [&](const FormatItem& item) {
            run.asked.emplace_back(item.index, std::string(item.pattern));
            return args[item.index];
        },
        run.out);
    return run;
}

TEST(TextFormatTest, HandsEachItemsIndexAndPatternToTheCallerInOrder) {
    const Formatted run = Format("{1:x} {0} {1 ,3: y y}!", {"a", "b"});
    EXPECT_EQ(run.failure, std::nullopt);
    // The last item pads "b" on the left to 3 characters. Spaces before its comma are accepted,
    // and those in its pattern reach the caller untouched.
    EXPECT_EQ(run.out, "b a   b!");
    using Asked = std::vector<std::pair<std::size_t, std::string>>;
    EXPECT_EQ(run.asked, (Asked{{1, "x"}, {0, ""}, {1, " y y"}}));
}

TEST(TextFormatTest, MalformedFormatsAndMissingArgumentsFail) {
    struct Case {
        const char* format;
        FormatFailure failure;
    };
    // 999999 is still read as a number and fails just for want of an argument, while 1000000 is
    // malformed. Within one item the syntax counts first: "{2" is malformed although argument 2 is
    // missing too.
    const Case cases[] = {
        {"{0", FormatFailure::Malformed},
        {"{", FormatFailure::Malformed},
        {"a}b", FormatFailure::Malformed},
        {"{0}}", FormatFailure::Malformed},
        {"{a}", FormatFailure::Malformed},
        {"{-1}", FormatFailure::Malformed},
        {"{ 0}", FormatFailure::Malformed},
        {"{0 x}", FormatFailure::Malformed},
        {"{0,}", FormatFailure::Malformed},
        {"{0,-}", FormatFailure::Malformed},
        {"{0,5 x}", FormatFailure::Malformed},
        {"{0:x{}", FormatFailure::Malformed},
        {"{0:x", FormatFailure::Malformed},
        {"{1000000}", FormatFailure::Malformed},
        {"{99999999999999999999999}", FormatFailure::Malformed},  // no wrap-around
        {"{0,1000000}", FormatFailure::Malformed},
        {"{2}", FormatFailure::MissingArgument},
        {"{999999}", FormatFailure::MissingArgument},
        {"{0}{2", FormatFailure::Malformed},  // the first fault in reading order counts
        {"{2}{0", FormatFailure::MissingArgument},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.format, {"a", "b"}).failure, c.failure) << c.format;
    }
}

TEST(TextFormatTest, AHugeAlignmentPadsOnlyToTheCap) {
    const std::size_t cap = toolkit::kMaxFormatAlignment;
    EXPECT_EQ(Format("{0,999999}", {"a"}).out, std::string(cap - 1, ' ') + "a");
    // A negative alignment pads on the right; the bar shows where the padding ends.
    EXPECT_EQ(Format("{0,-999999}|", {"a"}).out, "a" + std::string(cap - 1, ' ') + "|");
    // This and the next line place the cap at 1024: that width is used in full, and 1023 is left
    // as it is.
    EXPECT_EQ(Format("{0,1024}", {"a"}).out.size(), cap);
    EXPECT_EQ(Format("{0,1023}", {"a"}).out.size(), cap - 1);
    // Seven digits, but the value is 1, so the limit applies to the value and not to the length.
    EXPECT_EQ(Format("{0000001}", {"a", "b"}).out, "b") << "a number by its value";
}

TEST(TextFormatTest, WhatTheArgumentTextThrowsPassesThrough) {
    std::string out;
    EXPECT_THROW(toolkit::FormatComposite(
                     "{0}", 1,
                     [](const FormatItem&) -> std::string { throw std::runtime_error("no"); }, out),
                 std::runtime_error);
}

}  // namespace
