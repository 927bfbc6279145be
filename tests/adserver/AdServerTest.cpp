// Every request of the app, built as the app builds it, against the real server.
#include "adserver/AdServer.h"

#include <gtest/gtest.h>

#include <thread>

#include "adserver/AdTestSupport.h"

namespace adserver_test {
namespace {

using adserver::AdEventKind;

std::int64_t Count(const adserver::AdReport& report, const std::string& app, AdEventKind kind) {
    const auto found = report.find(app);
    return found == report.end() ? 0 : found->second.Count(kind);
}

TEST(AdServerTest, BannerGivesAClickAndAPictureAddressAndItsLinkCountsTheTap) {
    AdServerFixture server;
    const AppSide app = server.App();
    const Fetched banner = Get(app.Banner());
    ASSERT_EQ(banner.status, 200) << banner.body;
    const std::vector<std::string> pieces = SplitAtMarker(banner.body);
    ASSERT_GT(pieces.size(), 2u) << banner.body;
    const std::string click = pieces[1];
    const std::string picture = pieces[2];
    EXPECT_EQ(picture, server.Root() + "/md/pictures/marble-banner.png");
    // The app's web page, served from another origin, may read every reply.
    EXPECT_EQ(banner.allowOrigin, "*");

    const Fetched image = Get(picture);
    EXPECT_EQ(image.status, 200);
    EXPECT_EQ(image.contentType, "image/png");
    EXPECT_EQ(image.body, FakePng("marble-banner"));
    EXPECT_EQ(image.allowOrigin, "*");

    const Fetched link = Get(AppSide::LinkRequest(click));
    EXPECT_EQ(link.status, 200);
    EXPECT_EQ(link.body, "https://play.example/store/apps/details?id=com.fernlake.marble&hl=en");
    // The same address opened in a browser goes to the store.
    const Fetched browser = Get(click);
    EXPECT_EQ(browser.status, 302);
    EXPECT_EQ(browser.location, link.body);

    const adserver::AdReport report = server.Report();
    EXPECT_EQ(Count(report, "com.fernlake.marble", AdEventKind::BannerShown), 1);
    EXPECT_EQ(Count(report, "com.fernlake.marble", AdEventKind::BannerClick), 2);
}

TEST(AdServerTest, BannersTakeTurnsAndNeverAdvertiseTheAskingApp) {
    AdServerFixture server;
    AppSide app = server.App();
    app.bundleId = "com.fernlake.lantern";
    std::vector<std::string> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(SplitAtMarker(Get(app.Banner()).body).at(2));
    }
    const std::string base = server.Root() + "/md/pictures/";
    EXPECT_EQ(pictures,
              (std::vector<std::string>{base + "marble-banner.png", base + "kettle-banner.png",
                                        base + "marble-banner.png", base + "kettle-banner.png"}));
}

// What the app does when its banner request failed: its built-in reply names the banner
// address itself as the picture and a store link of its own, in base64, for the tap.
TEST(AdServerTest, AnswersTheAppsBuiltInBannerReply) {
    AdServerFixture server;
    const AppSide app = server.App();
    const Fetched picture = Get(app.bannerUrl);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.body, FakePng("marble-banner"));

    // This link's base64 ends in "==", the last of which the reply writes as ",".
    const std::string storeLink = "market://details?id=com.fernlake.kettle&hl=lv&r=1";
    const std::string click = app.DefaultClick(storeLink);
    ASSERT_EQ(click.substr(click.size() - 2), "=,");
    const Fetched link = Get(AppSide::LinkRequest(click));
    EXPECT_EQ(link.status, 200) << link.body;
    EXPECT_EQ(link.body, storeLink);
    EXPECT_EQ(Count(server.Report(), "com.fernlake.kettle", AdEventKind::BannerClick), 1);

    EXPECT_EQ(Get(AppSide::LinkRequest(app.clickUrl + "?zone_id=1&c=%%%")).status, 400);
}

TEST(AdServerTest, FullScreenChainFromInstallCheckToClick) {
    AdServerFixture server;
    const AppSide app = server.App();
    // Before an ad has loaded the install check carries empty ids.
    EXPECT_EQ(Get(app.InstallCheck()).status, 200);

    const Fetched first = Get(app.Load(0));
    ASSERT_EQ(first.status, 200);
    EXPECT_NE(first.body.find("<banner>"), std::string::npos);
    EXPECT_EQ(ElementText(first.body, "packed"), "com.fernlake.marble");
    EXPECT_EQ(ElementText(first.body, "image"), server.Root() + "/md/pictures/marble-full.png");
    EXPECT_EQ(ElementText(first.body, "spotid"), "7");
    EXPECT_EQ(ElementText(first.body, "adid"), "101");
    // The reply is read as XML as it is: the link's "&" is an entity.
    EXPECT_EQ(ElementText(first.body, "link"),
              "https://play.example/store/apps/details?id=com.fernlake.marble&amp;hl=en");
    EXPECT_EQ(ElementText(first.body, "reward"), "25");
    EXPECT_EQ(ElementText(first.body, "showtimeout"), "5");

    // Marble is installed: the app asks for the next one, then past the end.
    const Fetched second = Get(app.Load(1));
    EXPECT_EQ(ElementText(second.body, "packed"), "com.fernlake.lantern");
    EXPECT_EQ(ElementText(second.body, "reward"), "0");
    EXPECT_EQ(ElementText(second.body, "showtimeout"), "30");
    EXPECT_EQ(ElementText(Get(app.Load(2)).body, "packed"), "zero");
    EXPECT_EQ(Get(ElementText(second.body, "image")).body, FakePng("lantern-full"));

    EXPECT_EQ(Get(app.Impression("7", "102")).status, 200);
    EXPECT_EQ(Get(app.Click("7", "102")).status, 200);
    EXPECT_EQ(Get(app.InstallCheck("7", "102")).status, 200);

    const adserver::AdReport report = server.Report();
    EXPECT_EQ(Count(report, "com.fernlake.lantern", AdEventKind::Impression), 1);
    EXPECT_EQ(Count(report, "com.fernlake.lantern", AdEventKind::Click), 1);
    EXPECT_EQ(Count(report, "", AdEventKind::InstallCheck), 2);  // our own app is no campaign app
    EXPECT_EQ(report.at("").devices[static_cast<std::size_t>(AdEventKind::InstallCheck)], 1);
}

TEST(AdServerTest, TheAskingAppIsLeftOutOfTheFullScreenAdsAndTheList) {
    AdServerFixture server;
    AppSide app = server.App();
    app.bundleId = "com.fernlake.marble";
    EXPECT_EQ(ElementText(Get(app.Load(0)).body, "packed"), "com.fernlake.lantern");
    EXPECT_EQ(ElementText(Get(app.Load(1)).body, "packed"), "zero");
    const auto banners = Banners(Get(app.MoreGames()).body);
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].at("packed"), "com.fernlake.lantern");

    // An install check from a campaign app counts for it.
    EXPECT_EQ(Get(app.InstallCheck()).status, 200);
    EXPECT_EQ(Count(server.Report(), "com.fernlake.marble", AdEventKind::InstallCheck), 1);
}

TEST(AdServerTest, MoreGamesListIsWhatTheAppsListReaderTakes) {
    AdServerFixture server;
    AppSide app = server.App();
    app.language = "Latvian";
    const Fetched list = Get(app.MoreGames());
    ASSERT_EQ(list.status, 200);
    // The app turns every "&" into "&amp;" before it parses: links carry bare ones.
    EXPECT_EQ(list.body.find("&amp;"), std::string::npos);
    const auto banners = Banners(list.body);
    ASSERT_EQ(banners.size(), 3u);
    for (const auto& banner : banners) {
        for (const char* child : {"packed", "name", "link", "icon", "image", "adid", "featured",
                                  "btext", "color", "tcolor"}) {
            EXPECT_TRUE(banner.count(child)) << child << " missing in " << banner.at("packed");
        }
    }
    const auto& marble = banners[0];
    EXPECT_EQ(marble.at("name"), "Bumbiņas");
    EXPECT_EQ(marble.at("btext"), "Instalēt");
    EXPECT_EQ(marble.at("featured"), "1");
    EXPECT_EQ(marble.at("image"), server.Root() + "/md/pictures/marble-background.png");
    EXPECT_EQ(marble.at("link"),
              "https://play.example/store/apps/details?id=com.fernlake.marble&amp;hl=en");
    EXPECT_EQ(marble.at("color"), "FCC538");
    const auto& lantern = banners[1];
    EXPECT_EQ(lantern.at("featured"), "0");
    EXPECT_EQ(lantern.at("image"), "");
    EXPECT_EQ(lantern.at("btext"), "");  // the app keeps its own button text
    EXPECT_EQ(lantern.at("color"), "");  // the app's default green
    EXPECT_EQ(Get(lantern.at("icon")).body, FakePng("lantern-icon"));
    EXPECT_EQ(banners[2].at("btext"), "Get it");
}

TEST(AdServerTest, RefusesBadRequestsWithAStatusAndALogLine) {
    AdServerFixture server;
    const AppSide app = server.App();
    struct Case {
        std::string url;
        int status;
        const char* logged;
        std::string method = "GET";
    };
    const std::string root = server.Root();
    const Case cases[] = {
        {root + "/md/nothing.php", 404, "no such address"},
        {root + "/index.html", 404, "no such address"},
        {root + "/md/pictures/secret.png", 404, "no picture secret.png"},
        {root + "/md/pictures/..%2Fcampaign.json", 404, "no picture"},
        {root + "/md/loadbanner.php", 400, "needs installcheck, load"},
        {root + "/md//loadbanner.php?load=abc", 400, "whole number"},
        {root + "/md//loadbanner.php?load=-1", 400, "whole number"},
        {root + "/md//loadbanner.php?load=99999999999999999999", 400, "whole number"},
        {root + "/md//loadbanner.php?impressieok=1&adid=", 400, "needs \"adid\""},
        {root + "/md//loadbanner.php?load=0&deviceid=%zz", 400, "bad query"},
        {root + "/md//loadbanner.php?load=0&deviceid=" + std::string(300, 'd'), 414,
         "over 256 bytes"},
        {root + "/md//loadbanner.php?load=0" + std::string(3000, '&'), 414, "bytes, over the"},
        {root + "/md/" + std::string(300, 'p'), 414, "path over"},
        {root + "/md/md.click.php?ad=999&givelink=1", 404, "no ad 999"},
        {root + "/md/md.click.php?givelink=1", 400, "needs \"ad\" or \"c\""},
        {app.Impression("7", "101"), 405, "only GET", "POST"},
    };
    for (const Case& c : cases) {
        const Fetched reply = Get(c.url, c.method);
        EXPECT_EQ(reply.status, c.status) << c.url.substr(0, 200) << "\n" << reply.body;
        EXPECT_TRUE(server.Logged(c.logged))
            << c.url.substr(0, 200) << ": no log line with " << c.logged;
    }
    EXPECT_TRUE(server.Report().empty());
    EXPECT_EQ(Get(root + "/health").body, "ok\n");
}

TEST(AdServerTest, ABrokenCampaignIsAnsweredWith503UntilItIsFixed) {
    AdServerFixture server;
    const AppSide app = server.App();
    WriteFile(server.Folder() / "campaign.json", "{\"apps\": [");
    const Fetched broken = Get(app.Load(0));
    EXPECT_EQ(broken.status, 503);
    EXPECT_NE(broken.body.find("not JSON"), std::string::npos) << broken.body;
    EXPECT_TRUE(server.Logged("campaign refused"));
    EXPECT_EQ(Get(app.Banner()).status, 503);  // the app falls back to its built-in reply

    WriteCampaign(server.Folder());
    EXPECT_EQ(Get(app.Load(0)).status, 200);
}

// Many devices at once: every impression and click counts exactly once.
TEST(AdServerTest, CountsAreExactUnderConcurrentRequests) {
    AdServerFixture server;
    constexpr int kThreads = 16;
    constexpr int kEach = 25;
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            AppSide app = server.App();
            app.deviceId = "device" + std::to_string(t);
            for (int i = 0; i < kEach; ++i) {
                const bool ok = Get(app.Impression("7", "101")).status == 200 &&
                                (i % 5 != 0 || Get(app.Click("7", "101")).status == 200) &&
                                Get(app.Banner()).status == 200;
                failed += ok ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failed, 0);
    const adserver::AdReport report = server.Report();
    EXPECT_EQ(Count(report, "com.fernlake.marble", AdEventKind::Impression), kThreads * kEach);
    EXPECT_EQ(Count(report, "com.fernlake.marble", AdEventKind::Click), kThreads * kEach / 5);
    std::int64_t banners = 0;
    for (const char* app : {"com.fernlake.marble", "com.fernlake.lantern", "com.fernlake.kettle"}) {
        banners += Count(report, app, AdEventKind::BannerShown);
    }
    EXPECT_EQ(banners, kThreads * kEach);
    EXPECT_EQ(
        report.at("com.fernlake.marble").devices[static_cast<std::size_t>(AdEventKind::Impression)],
        kThreads);
}

}  // namespace
}  // namespace adserver_test
