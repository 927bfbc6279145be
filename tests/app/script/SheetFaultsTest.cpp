// The dev server's faults, as the soak serves them to the app.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devserver/SheetFaults.h"
#include "engine/core/Resources.h"
#include "localization/LocalizationsDownloader.h"
#include "support/HeadlessWorld.h"

using devserver::SheetFaults;

// Each fault is what it says: the hostile tables that look whole pass the app's table check
// (and so reach the screen), the broken ones are refused, the rest fail on the way.
TEST(SheetFaultsTest, EachFaultIsWhatItSays) {
    testing_support::HeadlessWorld world;
    const auto table = engine::Resources::LoadText("Localization");
    ASSERT_TRUE(table);
    const std::set<std::string> taken = {"whole",  "slow",      "huge-cell", "wide",
                                         "markup", "many-rows", "duplicates"};
    const std::set<std::string> refused = {"empty",  "garbage",    "sign-in",   "bom",
                                           "ragged", "no-russian", "keys-only", "unclosed-quote"};
    for (const std::string& name : SheetFaults::Names()) {
        const auto reply = SheetFaults::Make(name, *table, 42);
        if (name == "status") {
            EXPECT_GE(reply.status, 400);
        } else if (name == "truncated") {
            EXPECT_TRUE(reply.truncate);
        } else if (name == "redirect-loop") {
            EXPECT_EQ(reply.status, 302);
        } else if (name == "oversize") {
            EXPECT_GT(reply.body.size(), std::size_t{16} << 20) << "past the app's body limit";
        } else {
            ASSERT_TRUE(taken.contains(name) || refused.contains(name)) << name;
            EXPECT_EQ(LocalizationsDownloader::ValidLocalizationText(reply.body),
                      taken.contains(name))
                << name;
        }
    }
}

TEST(SheetFaultsTest, TheSeedDecidesEveryReply) {
    const std::string text = "LanguageEnglish,English,Latvian,Russian\nkey,a,b,c\n";
    const SheetFaults faults(9);
    std::set<std::string> seen;
    bool otherSeedDiffers = false;
    for (std::uint64_t n = 0; n < 400; ++n) {
        const auto reply = faults.For("0", n, text);
        EXPECT_EQ(SheetFaults(9).For("0", n, text).reply.body, reply.reply.body);
        otherSeedDiffers |= SheetFaults(10).For("0", n, text).name != reply.name;
        seen.insert(reply.name);
    }
    EXPECT_TRUE(otherSeedDiffers);
    EXPECT_EQ(seen.size(), SheetFaults::Names().size()) << "every fault comes up";
}
