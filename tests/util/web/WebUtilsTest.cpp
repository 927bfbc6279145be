/*
 * Checks how Utils reads arguments from the launch address, opens addresses and builds script
 * calls. The tests set the launch address through the fixture's Facts() and read results from the
 * platform's list of opened addresses and from the log. Parsed arguments are kept after the first
 * read, so a test has to set the address before it asks for one.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ResetRegistry.h"
#include "engine/platform/Platform.h"
#include "util/UtilsTestFixture.h"

namespace {

using WebUtilsTest = util_test::UtilsTest;

TEST_F(WebUtilsTest, WebArgumentsComeFromTheQuery) {
    // Three arguments come out: the empty piece between the two "&" is dropped, "b=x=y" is split
    // at its first "=", and "c" has an empty value. The part before "?" is no argument.
    Facts().launchAddress = "page?a=1&&b=x=y&c";
    EXPECT_FALSE(Utils::IsWebGL());
    EXPECT_EQ(Utils::GetWebArgumentsAsString(), "page?a=1&&b=x=y&c");
    const auto& arguments = Utils::GetWebArguments();
    EXPECT_EQ(arguments.size(), 3u);
    EXPECT_EQ(Utils::GetWebArgument("a"), "1");
    EXPECT_EQ(Utils::GetWebArgument("b"), "x=y");
    EXPECT_EQ(Utils::GetWebArgument("c"), "");
    EXPECT_EQ(Utils::GetWebArgument("page"), std::nullopt);
    EXPECT_EQ(Utils::GetWebArgument("d"), std::nullopt);
}

TEST_F(WebUtilsTest, WebArgumentsAreReadOnceUntilReset) {
    Facts().launchAddress = "https://example.org/game";
    EXPECT_TRUE(Utils::GetWebArguments().empty());
    Facts().launchAddress = "https://example.org/game?language=Russian";
    // The first read found no arguments and that answer is kept, so the new address has no effect
    // until the reset.
    EXPECT_EQ(Utils::GetWebArgument("language"), std::nullopt);

    engine::ResetRegistry::ResetAll();
    EXPECT_EQ(Utils::GetWebArgument("language"), "Russian");
}

TEST_F(WebUtilsTest, WebArgumentsKeepTheFirstOfTwinKeys) {
    // "?" ends an argument just as "&" does, so k is 1 and not "1?k=2", and the later k=2 is
    // ignored. A piece that starts with "=" has the empty key.
    Facts().launchAddress = "app&k=1?k=2&=empty";
    EXPECT_EQ(Utils::GetWebArgument("k"), "1");
    EXPECT_EQ(Utils::GetWebArgument(""), "empty");
}

TEST_F(WebUtilsTest, OpenUrlLogsAndAsksThePlatform) {
    engine::Platform& platform = engine::Platform::Current();
    // The list may already hold addresses, so the checks below count from its present size.
    const std::size_t opened = platform.OpenedUrls().size();
    Utils::OpenURL("https://example.org/a?x=1");
    // This address already has a query, so width and height are joined with "&".
    Utils::OpenUrl("https://example.org/b?x=1", 320, 50, false);
    ASSERT_EQ(platform.OpenedUrls().size(), opened + 2);
    EXPECT_EQ(platform.OpenedUrls()[opened], "https://example.org/a?x=1");
    EXPECT_EQ(platform.OpenedUrls()[opened + 1], "https://example.org/b?x=1&width=320&height=50");
    EXPECT_TRUE(log_.Has("Application Opening URL: https://example.org/a?x=1"));
    EXPECT_TRUE(log_.Has("Application Opening URL: https://example.org/b?x=1&width=320&height=50"));
}

TEST_F(WebUtilsTest, ExternalEvalQuotesItsParameters) {
    EXPECT_EQ(Utils::ExternalEvalCall("f"), "f()");
    EXPECT_EQ(Utils::ExternalEvalCall("f", "plain"), "f('plain')");
    // The quote and the backslash each get a backslash in front, which keeps them inside the
    // quoted script string.
    EXPECT_EQ(Utils::ExternalEvalCall("f", R"(it's a\b)"), R"(f('it\'s a\\b'))");
    EXPECT_EQ(Utils::ExternalEvalCall("g", "1", "'", ""), R"(g('1','\'',''))");

    const std::size_t opened = engine::Platform::Current().OpenedUrls().size();
    Utils::ExternalEval("g", "1", "2", "3");
    EXPECT_TRUE(log_.HasFragment("g('1','2','3')"));
    // The call is logged but does not go through the list of opened addresses.
    EXPECT_EQ(engine::Platform::Current().OpenedUrls().size(), opened);
}

}  // namespace
