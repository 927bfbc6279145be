// The analytics kit: initialisation answered on the next frame, events kept for reports and
// written as JSON lines beside the preference store.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsKit.h"
#include "engine/store/PreferenceStore.h"
#include "support/EngineWorld.h"

using engine::AnalyticsKit;

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(AnalyticsKitTest, InitialisationIsAnsweredOnTheNextFrame) {
    std::vector<std::string> calls;
    testing_support::EngineWorld world;
    AnalyticsKit::Init([&] { calls.push_back(AnalyticsKit::IsInitialized() ? "init" : "early"); },
                       [&](bool shown) { calls.push_back(shown ? "shown" : "hidden"); });
    EXPECT_FALSE(AnalyticsKit::IsInitialized());
    EXPECT_TRUE(calls.empty());
    world.Step();
    EXPECT_TRUE(AnalyticsKit::IsInitialized());
    world.Step(3);
    AnalyticsKit::NotifyGameShown(false);
    AnalyticsKit::NotifyGameShown(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "hidden", "shown"}));
    EXPECT_EQ(world.GetScene().FindObjectsOfType<AnalyticsKit>().size(), 1u);
}

TEST(AnalyticsKitTest, EventsAreWrittenAsValidJsonLinesBesideTheStore) {
    testing_support::EngineWorld world;
    const std::string path = (world.DataFolder() / AnalyticsKit::kFileName).string();
    ASSERT_EQ(AnalyticsKit::FilePath(), path);
    AnalyticsKit::ActivateApp();
    AnalyticsKit::LogAppEvent("fb_mobile_spent_credits", std::nullopt,
                              {{"event", "Click-\"Play\" \\ now\n\t\x01"}});
    AnalyticsKit::LogAppEvent("Ēvent-Игра", 2.5,
                              {{"b", "2"}, {"a", "bad \xff byte"}, {"c", "cut \xE2\x82"}});

    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"activateApp\":true"), std::string::npos);
    EXPECT_NE(
        lines[1].find("\"event\":\"fb_mobile_spent_credits\",\"valueToSum\":null,"
                      "\"parameters\":{\"event\":\"Click-\\\"Play\\\" \\\\ now\\n\\t\\u0001\"}}"),
        std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("\"event\":\"Ēvent-Игра\",\"valueToSum\":2.5,"
                            "\"parameters\":{\"a\":\"bad \\ufffd byte\",\"b\":\"2\","
                            "\"c\":\"cut \\ufffd\"}}"),
              std::string::npos)
        << lines[2];
    EXPECT_EQ(AnalyticsKit::Activations(), 1);
    ASSERT_EQ(AnalyticsKit::Events().size(), 2u);
    EXPECT_EQ(AnalyticsKit::Events()[0].parameters.at("event"), "Click-\"Play\" \\ now\n\t\x01");
}

TEST(AnalyticsKitTest, WithTheStoreInMemoryTheEventsStayInMemory) {
    testing_support::EngineWorld world;
    engine::PreferenceStore::Close();
    EXPECT_EQ(AnalyticsKit::FilePath(), "");
    AnalyticsKit::LogAppEvent("Event-OnBtnClickCredits");
    EXPECT_EQ(AnalyticsKit::Events().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(world.DataFolder() / AnalyticsKit::kFileName));
}
