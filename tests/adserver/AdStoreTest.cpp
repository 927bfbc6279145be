// The stores on their own and shared by two server processes: SQLite in a temporary folder,
// PostgreSQL when tools/pg-temp (or MERRYLARKS_TEST_POSTGRES) names a server.
#include "adserver/AdStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <thread>

#include "adserver/AdTestSupport.h"
#include "adserver/PostgresSchema.h"
#include "adserver/ReportText.h"
#include "support/AppProcess.h"

namespace adserver_test {
namespace {

using adserver::AdEvent;
using adserver::AdEventKind;

enum class Engine { Sqlite, Postgres };

std::string EngineName(const testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

class AdStoreTest : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Postgres) {
            if (TestPostgresUrl().empty()) {
                GTEST_SKIP() << "MERRYLARKS_TEST_POSTGRES is not set; run under tools/pg-temp "
                                "run (as .ci/run does) for the PostgreSQL tests";
            }
            schema_.emplace();
            database_ = schema_->Url();
        } else {
            database_ = (temp_.Path() / "events.sqlite3").string();
        }
    }

    std::unique_ptr<adserver::AdStore> Open() {
        std::string error;
        std::unique_ptr<adserver::AdStore> store = adserver::OpenAdStore(database_, error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    testing_support::TempFolder temp_{"merrylarks-adstore"};
    std::optional<PostgresSchema> schema_;
    std::string database_;
};

TEST_P(AdStoreTest, RecordsEventsAsGivenAndTotalsThemByAppAndKind) {
    std::unique_ptr<adserver::AdStore> store = Open();
    ASSERT_TRUE(store);
    AdEvent event;
    event.kind = AdEventKind::Impression;
    event.app = "com.fernlake.marble";
    event.adId = "101";
    // Request values go in as parameters, never into the statement's text.
    event.deviceId = "x'); DROP TABLE ad_events; --";
    event.language = "Latviešu \"valoda\"";
    std::string error;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(store->Record(event, error)) << error;
    }
    event.deviceId = "other";
    ASSERT_TRUE(store->Record(event, error)) << error;
    event.kind = AdEventKind::BannerClick;
    ASSERT_TRUE(store->Record(event, error)) << error;
    event.kind = AdEventKind::InstallCheck;
    event.app = "";
    ASSERT_TRUE(store->Record(event, error)) << error;

    // A second opening finds the schema there and the rows kept.
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    adserver::AdReport report;
    ASSERT_TRUE(store->Report(report, error)) << error;
    ASSERT_EQ(report.size(), 2u);
    const adserver::AdTotals& marble = report.at("com.fernlake.marble");
    EXPECT_EQ(marble.Count(AdEventKind::Impression), 4);
    EXPECT_EQ(marble.devices[static_cast<std::size_t>(AdEventKind::Impression)], 2);
    EXPECT_EQ(marble.Clicks(), 1);
    EXPECT_EQ(marble.Impressions(), 4);
    EXPECT_EQ(report.at("").Count(AdEventKind::InstallCheck), 1);
}

// Two server processes behind one database: every impression counts exactly once.
TEST_P(AdStoreTest, TwoServerProcessesShareOneDatabase) {
    WriteCampaign(temp_.Path() / "campaign");
    const std::vector<std::string> arguments = {
        "--port", "0", "--campaign", (temp_.Path() / "campaign").string(), "--database", database_};
    testing_support::ChildProcess first(MERRYLARKS_ADSERVER_BINARY, arguments, temp_.Path());
    testing_support::ChildProcess second(MERRYLARKS_ADSERVER_BINARY, arguments, temp_.Path());
    std::vector<std::string> roots;
    for (testing_support::ChildProcess* server : {&first, &second}) {
        const std::regex listening("listening on (http://127\\.0\\.0\\.1:[0-9]+)");
        std::smatch match;
        ASSERT_TRUE(server->WaitFor([&] {
            return std::regex_search(server->Output(), match, listening);
        })) << server->Output();
        roots.push_back(match[1]);
    }
    // The password of a database URL never reaches the log.
    EXPECT_EQ(first.Output().find("password="), std::string::npos);

    constexpr int kThreads = 8;
    constexpr int kEach = 30;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                AppSide app = AppSide::At(roots[(t + i) % 2]);
                app.deviceId = "device" + std::to_string(t);
                failed += Get(app.Impression("7", "102")).status == 200 ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failed, 0);

    testing_support::ChildProcess report(MERRYLARKS_ADSERVER_BINARY,
                                         {"--report", "--database", database_}, temp_.Path());
    ASSERT_TRUE(report.WaitForExit());
    EXPECT_NE(report.Output().find("com.fernlake.lantern"), std::string::npos) << report.Output();
    std::unique_ptr<adserver::AdStore> store = Open();
    ASSERT_TRUE(store);
    adserver::AdReport totals;
    std::string error;
    ASSERT_TRUE(store->Report(totals, error)) << error;
    EXPECT_EQ(totals["com.fernlake.lantern"].Count(AdEventKind::Impression), kThreads * kEach);
}

INSTANTIATE_TEST_SUITE_P(Engines, AdStoreTest, testing::Values(Engine::Sqlite, Engine::Postgres),
                         EngineName);

TEST(AdStoreOpenTest, SaysWhyADatabaseCannotBeUsedWithoutItsPassword) {
    std::string error;
    EXPECT_FALSE(adserver::OpenAdStore("/no/such/folder/events.sqlite3", error));
    EXPECT_NE(error.find("/no/such/folder/events.sqlite3"), std::string::npos) << error;
    error.clear();
    // Port 9 on this machine has no PostgreSQL.
    EXPECT_FALSE(adserver::OpenAdStore("postgresql://ads:hunter2@127.0.0.1:9/ads", error));
    EXPECT_NE(error.find("postgresql://ads:***@127.0.0.1:9/ads"), std::string::npos) << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
}

TEST(AdStoreOpenTest, MasksPasswordsInEveryForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://ads:hunter2@db.example:5432/ads",
         "postgresql://ads:***@db.example:5432/ads"},
        {"postgres://ads:p%40ss@db/ads?sslmode=require",
         "postgres://ads:***@db/ads?sslmode=require"},
        {"postgresql://ads@db/ads?password=hunter2&sslmode=require",
         "postgresql://ads@db/ads?password=***&sslmode=require"},
        {"postgresql://db/ads", "postgresql://db/ads"},
        {"postgresql://ads:x@db/ads?application_name=a@b",
         "postgresql://ads:***@db/ads?application_name=a@b"},
        {"events.sqlite3", "events.sqlite3"},
    };
    for (const auto& [url, masked] : cases) {
        EXPECT_EQ(adserver::MaskPassword(url), masked);
    }
}

TEST(ReportTextTest, ShowsImpressionsClicksAndClickThroughPerApp) {
    adserver::AdReport report;
    auto& marble = report["com.fernlake.marble"];
    marble.events[static_cast<std::size_t>(AdEventKind::BannerShown)] = 30;
    marble.events[static_cast<std::size_t>(AdEventKind::Impression)] = 10;
    marble.events[static_cast<std::size_t>(AdEventKind::Click)] = 2;
    marble.events[static_cast<std::size_t>(AdEventKind::BannerClick)] = 1;
    auto& lantern = report["com.fernlake.lantern"];
    lantern.events[static_cast<std::size_t>(AdEventKind::InstallCheck)] = 4;
    lantern.devices[static_cast<std::size_t>(AdEventKind::InstallCheck)] = 3;
    const std::string text = adserver::ReportText(report);
    EXPECT_NE(text.find("com.fernlake.marble                       40        30          10       "
                        "3          7.5%"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("total                                     40"), std::string::npos) << text;
    EXPECT_NE(text.find("install checks: 4\n  com.fernlake.lantern: 4 from 3 devices"),
              std::string::npos)
        << text;
    // An app with install checks only has no row of impressions.
    EXPECT_EQ(text.find("com.fernlake.lantern    "), std::string::npos) << text;
}

}  // namespace
}  // namespace adserver_test
