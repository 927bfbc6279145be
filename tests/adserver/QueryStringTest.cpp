/*
 * Checks how a query string is cut into keys and values, which inputs are refused, and how a
 * request target is split and its path tidied. Each table runs through one loop, and the failing
 * query is printed with the result.
 */
#include "adserver/QueryString.h"

#include <gtest/gtest.h>

namespace adserver {
namespace {

TEST(QueryStringTest, ReadsValuesAsTheAppWritesThem) {
    struct Case {
        const char* query;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        // Empty ids before an ad has loaded.
        {"installcheck=1&spotid=&adid=&bid=com.x", "spotid", ""},
        {"installcheck=1&spotid=&adid=&bid=com.x", "bid", "com.x"},
        // The built-in reply's base64: "+" is no blank, and only the first "=" splits.
        {"c=aHR0c+Rz/Oi8=,&givelink=1", "c", "aHR0c+Rz/Oi8=,"},
        {"givelink", "givelink", ""},
        {"a=1&&b=2&", "b", "2"},
        {"language=Eng%20lish", "language", "Eng lish"},
        {"s=first&s=second", "s", "first"},
        {"u=Mozilla&u_wv=MozillaAndroid", "u_wv", "MozillaAndroid"},
    };
    for (const Case& c : cases) {
        const QueryParse parse = ParseQueryString(c.query);
        ASSERT_TRUE(parse.ok) << c.query << ": " << parse.error;
        // Has is asked too, because an empty value alone would not show that the key was there.
        EXPECT_TRUE(parse.query.Has(c.key)) << c.query;
        EXPECT_EQ(parse.query.Get(c.key), c.value) << c.query;
    }
    EXPECT_TRUE(ParseQueryString("").ok);
    EXPECT_FALSE(ParseQueryString("a=1").query.Has("b"));
}

TEST(QueryStringTest, RefusesBrokenEscapesControlsAndOversizedParts) {
    QueryLimits limits;
    limits.maxBytes = 100;
    limits.maxPairs = 3;
    limits.maxKeyBytes = 8;
    limits.maxValueBytes = 10;
    struct Case {
        std::string query;
        bool tooLong;
    };
    // The first six are malformed, the last four only too big, and `tooLong` has to tell the two
    // apart. Each of the four passes a limit by one: 101 bytes, 4 pairs, a 9-byte key and an
    // 11-byte value.
    const Case cases[] = {
        {"a=%zz", false},
        {"a=%4", false},
        {"a=%", false},
        {"a=x%0Ay", false},
        {"a=%00", false},
        {"=value", false},
        {std::string(101, 'a'), true},
        {"a=1&b=2&c=3&d=4", true},
        {"longerkey=1", true},
        {"a=" + std::string(11, 'v'), true},
    };
    for (const Case& c : cases) {
        const QueryParse parse = ParseQueryString(c.query, limits);
        EXPECT_FALSE(parse.ok) << c.query;
        EXPECT_FALSE(parse.error.empty()) << c.query;
        EXPECT_EQ(parse.tooLong, c.tooLong) << c.query;
    }
    // At the limits it still reads.
    EXPECT_TRUE(ParseQueryString("a=" + std::string(10, 'v') + "&b=1&longkey8=", limits).ok);
}

TEST(QueryStringTest, SplitsTargetsAndCollapsesSlashes) {
    // Only the first "?" splits, so a later one stays in the query, and the double slash is left
    // for CollapseSlashes.
    EXPECT_EQ(
        SplitTarget("/md//loadbanner.php?load=0&x=?"),
        std::make_pair(std::string_view("/md//loadbanner.php"), std::string_view("load=0&x=?")));
    EXPECT_EQ(SplitTarget("/md/md.request.php").second, "");
    EXPECT_EQ(CollapseSlashes("/md//loadbanner.php"), "/md/loadbanner.php");
    // Runs of any length shrink to one slash, and the trailing slash is kept.
    EXPECT_EQ(CollapseSlashes("//md///x/"), "/md/x/");
}

}  // namespace
}  // namespace adserver
