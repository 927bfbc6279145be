// The analytics kit: initialisation answered on the next frame, events kept for reports and
// written as JSON lines beside the preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsKit.h"
#include "engine/store/PreferenceStore.h"
#include "support/EngineWorld.h"

using engine::AnalyticsKit;

namespace {

// A file that cannot be opened gives an empty list, not an error, so the tests check the number of
// lines before they index into them.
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
    // Declared before the world, so it is destroyed after it and the callbacks that refer to it
    // never outlive it.
    std::vector<std::string> calls;
    testing_support::EngineWorld world;
    // The callback notes whether the kit already calls itself initialised at that moment; "early"
    // would mean the flag was set too late.
    AnalyticsKit::Init([&] { calls.push_back(AnalyticsKit::IsInitialized() ? "init" : "early"); },
                       [&](bool shown) { calls.push_back(shown ? "shown" : "hidden"); });
    EXPECT_FALSE(AnalyticsKit::IsInitialized());
    EXPECT_TRUE(calls.empty());
    world.Step();
    EXPECT_TRUE(AnalyticsKit::IsInitialized());
    // Further frames must not answer again: the list below holds a single "init".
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
    // The value is left out and becomes null in the file. The parameter has a quote, a backslash,
    // a newline, a tab and a control byte, each of which JSON needs escaped; a raw newline would
    // also split the line in two.
    AnalyticsKit::LogAppEvent("fb_mobile_spent_credits", std::nullopt,
                              {{"event", "Click-\"Play\" \\ now\n\t\x01"}});
    AnalyticsKit::LogAppEvent("Ēvent-Игра", 2.5,
                              {{"b", "2"}, {"a", "bad \xff byte"}, {"c", "cut \xE2\x82"}});

    const auto lines = Lines(path);
    // One line for the activation and one for each event.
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
    // Activations are counted apart from the events, so the list below holds two entries, not
    // three.
    EXPECT_EQ(AnalyticsKit::Activations(), 1);
    ASSERT_EQ(AnalyticsKit::Events().size(), 2u);
    // In memory the text stays as it was given; escaping applies only to the file.
    EXPECT_EQ(AnalyticsKit::Events()[0].parameters.at("event"), "Click-\"Play\" \\ now\n\t\x01");
}

TEST(AnalyticsKitTest, TheFileIsMovedAsideAtItsLimitKeepingOneOlderFile) {
    testing_support::EngineWorld world;
    const std::string path = (world.DataFolder() / AnalyticsKit::kFileName).string();
    const std::uintmax_t limit = 400;  // a few lines a file
    // Set before the first event, so the limit holds for every line written here.
    AnalyticsKit::SetFileLimit(limit);
    for (int i = 0; i < 40; ++i) {
        AnalyticsKit::LogAppEvent("Click-" + std::to_string(i));
    }
    const auto now = Lines(path);
    const auto older = Lines(path + ".1");
    ASSERT_FALSE(now.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_LE(std::filesystem::file_size(path), limit);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), limit);
    EXPECT_LT(now.size() + older.size(), 40u) << "the oldest lines were let go";
    EXPECT_NE(now.back().find("\"Click-39\""), std::string::npos) << "the newest line is kept";
    // The events are numbered 0 to 39. If the current file holds 4 lines, they are 36 to 39, and
    // the older file must end with 39 - 4 = 35; any other number would mean lines lost or doubled
    // at the move.
    EXPECT_NE(older.back().find("\"Click-" + std::to_string(39 - now.size()) + "\""),
              std::string::npos)
        << "the older file ends where this one starts";
    EXPECT_EQ(AnalyticsKit::Events().size(), 40u) << "the report keeps them all";
}

TEST(AnalyticsKitTest, WithTheStoreInMemoryTheEventsStayInMemory) {
    testing_support::EngineWorld world;
    // Closing the store leaves the kit without a folder to write beside, so the path is empty.
    engine::PreferenceStore::Close();
    EXPECT_EQ(AnalyticsKit::FilePath(), "");
    AnalyticsKit::LogAppEvent("Event-OnBtnClickCredits");
    EXPECT_EQ(AnalyticsKit::Events().size(), 1u);
    // The place where the file would be with an open store is checked, to show that the event was
    // not written there after all.
    EXPECT_FALSE(std::filesystem::exists(world.DataFolder() / AnalyticsKit::kFileName));
}
