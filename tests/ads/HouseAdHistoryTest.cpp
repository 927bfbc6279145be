/*
 * Checks how the record of advertised apps is turned into JSON text and read back, including text
 * that is damaged or is no history at all. An entry is an app name mapped to optional info, and an
 * entry without info is left out when writing. Reading separates text that yields no history from
 * text that yields an empty or partly usable one. The last test pins the one-line text forms of
 * the two info types.
 */
#include "ads/HouseAdHistory.h"

#include <gtest/gtest.h>

#include "ads/HouseAdInfo.h"
#include "engine/Log.h"

TEST(HouseAdHistoryTest, ARoundTripKeepsEveryAppAndTheMinimalFormWritesOnlyTheName) {
    HouseAdHistory history;
    history.appsAdvertised["com.a"] = HouseAppInfo{"com.a", true, 25};
    history.appsAdvertised["com.b"] = HouseAppInfo{"com.b", false, 0};
    history.appsAdvertised["com.none"] = std::nullopt;  // no info: not written
    // Only values that differ from the defaults are written: com.b has no reward and has received
    // none, so just its name remains. The comparison is on the whole text, so member order counts
    // too.
    const std::string text = history.Serialize();
    EXPECT_EQ(
        text,
        R"({"appsAdvertised":{"com.a":{"packageName":"com.a","reward":25,"rewardReceived":true},)"
        R"("com.b":{"packageName":"com.b"}}})");

    const std::optional<HouseAdHistory> back = HouseAdHistory::Deserialize(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->appsAdvertised.size(), 2u);
    EXPECT_EQ(back->appsAdvertised.at("com.a"), (HouseAppInfo{"com.a", true, 25}));
    EXPECT_EQ(back->appsAdvertised.at("com.b"), (HouseAppInfo{"com.b", false, 0}));
}

TEST(HouseAdHistoryTest, TextThatIsNoHistoryGivesNoneOrAnEmptyOne) {
    struct Case {
        const char* text;
        // True when Deserialize must return nothing. That holds for text that does not parse and
        // for JSON whose top level is no object, such as [1, 2]. An object with a missing or
        // wrongly typed appsAdvertised gives an empty history instead.
        bool none;
    } cases[] = {{"", true},
                 {"garbage", true},
                 {R"({"appsAdvertised": {)", true},
                 {"[1, 2]", true},
                 {"{}", false},
                 {R"({"appsAdvertised": 5})", false},
                 {R"({"apps": {"com.a": {}}})", false}};
    for (const Case& c : cases) {
        const std::optional<HouseAdHistory> history = HouseAdHistory::Deserialize(c.text);
        EXPECT_EQ(!history, c.none) << c.text;
        if (history) {
            EXPECT_TRUE(history->appsAdvertised.empty()) << c.text;
        }
    }
}

// A damaged history keeps what is usable: each bad member reads as its empty value.
TEST(HouseAdHistoryTest, ACorruptHistoryKeepsItsValidPartAndLogsTheRest) {
    engine::LogCapture log;
    const std::optional<HouseAdHistory> history = HouseAdHistory::Deserialize(
        R"({"appsAdvertised": {
            "com.good": {"packageName": "com.good", "reward": 3},
            "com.mixed": {"packageName": 7, "rewardReceived": "yes", "reward": "ten"},
            "com.huge": {"packageName": "com.huge", "reward": 1e30, "rewardReceived": true},
            "com.over": {"packageName": "com.over", "reward": 4294967296},
            "com.text": "not an object"}})");
    ASSERT_TRUE(history);
    const auto& apps = history->appsAdvertised;
    // All five keys survive, com.text included, although it holds no info.
    ASSERT_EQ(apps.size(), 5u);
    EXPECT_EQ(apps.at("com.good"), (HouseAppInfo{"com.good", false, 3}));
    EXPECT_EQ(apps.at("com.mixed"), (HouseAppInfo{"", false, 0}));
    EXPECT_EQ(apps.at("com.huge"), (HouseAppInfo{"com.huge", true, 0}));
    // 4294967296 is 2^32, one more than 32 bits can hold, so the reward reads as 0 while the
    // package name is kept.
    EXPECT_EQ(apps.at("com.over"), (HouseAppInfo{"com.over", false, 0}));
    EXPECT_FALSE(apps.at("com.text").has_value());
    // One line for each bad value: three in com.mixed, one each in com.huge, com.over and
    // com.text, which makes six.
    EXPECT_GE(log.Entries().size(), 6u);
    // Written back, the entry with no info is gone.
    EXPECT_EQ(HouseAdHistory::Deserialize(history->Serialize())->appsAdvertised.count("com.text"),
              0u);
}

TEST(HouseAdHistoryTest, TextForms) {
    EXPECT_EQ((HouseAppInfo{"com.a", true, 5}).ToString(),
              "PackageName: com.a, RewardReceived: True, Reward: 5");
    HouseAdInfo info;
    info.ShowTimeoutSeconds = 300;
    info.SpotId = "7";
    info.AdId = "101";
    info.RewardAmount = 2;
    info.PackageName = "com.b";
    info.Link = "https://example.org/b";
    // The labels are not the field names: RewardAmount prints as Reward and Link as Blink.
    // IsInstalled was not set and prints its default.
    EXPECT_EQ(info.ToString(),
              "IsInstalled: False, ShowTimeoutSeconds: 300, SpotId: 7, AdId: 101, Reward: 2, "
              "PackageName: com.b, Blink: https://example.org/b");
}
