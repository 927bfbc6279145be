/*
 * Tests the banner ad from the splitting of its reply to the opening of its link. Except for the
 * splitting test, each one runs a whole scene against the loopback server: the manager requests a
 * reply, the banner takes a click address and a picture address from it, and a tap on the loaded
 * banner asks the click address for the final link. The tests replace one answer along that path
 * and check what was loaded, logged or opened. Tests that expect nothing to happen let the scene
 * settle first, because there is no event to wait for.
 */
#include "ads/BannerHouseAd.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "ads/AdScene.h"
#include "engine/platform/Platform.h"

using testing_support::AdScene;
using testing_support::MakePng;

// The text before the first marker is dropped, and the next two pieces are the click and picture
// addresses: "junk-kx-X-kx-Y" gives X and Y. Two markers are therefore the minimum, and further
// pieces are ignored. Empty addresses still count as a valid split; refusing them is left to later
// steps.
TEST(BannerHouseAdTest, TheReplyIsSplitAtItsMarkers) {
    struct Case {
        const char* text;
        bool valid;
        const char* click;
        const char* picture;
    } cases[] = {
        {"junk-kx-X-kx-Y", true, "X", "Y"},
        {"-kx-X-kx-Y-kx-", true, "X", "Y"},
        {"-kx--kx--kx-", true, "", ""},
        {"a-kx-X-kx-Y-kx-b-kx-c-kx-d-kx-e-kx-f-kx-g-kx-h", true, "X", "Y"},
        {"only-kx-one", false, "", ""},
        {"", false, "", ""},
        {"-kx", false, "", ""},
    };
    for (const Case& c : cases) {
        const auto reply = BannerHouseAd::SplitReply(c.text);
        ASSERT_EQ(reply.has_value(), c.valid) << c.text;
        if (reply) {
            EXPECT_EQ(reply->clickUrl, c.click) << c.text;
            EXPECT_EQ(reply->pictureUrl, c.picture) << c.text;
        }
    }
}

// The whole way: request, picture, loaded; a tap asks for the link and opens it.
TEST(BannerHouseAdTest, LoadsFromTheServerAndATapOpensItsLink) {
    AdScene scene;
    scene.Start();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.manager->IsBannerLoaded(); }));
    const std::vector<std::string> seen = scene.server.Seen();
    // The banner and the full-screen ad start loading together, so the banner request may be the
    // first or the second to arrive.
    ASSERT_GE(seen.size(), 2u);
    const std::string first = seen[0].starts_with("/md/md.request.php") ? seen[0] : seen[1];
    // The comparison stops at the device identifier, which differs from run to run; the parameters
    // after it are looked up separately.
    EXPECT_TRUE(first.starts_with(
        "/md/md.request.php?s=com.fernlake.merrylarks&o=3f9a6c1e0b7d2485&rt=android_app&u=Mozilla"
        "&o2=null&t=0&connection_type=null&listads=&c.mraid=1&sdk=banner&u_wv=MozillaAndroid"
        "&deviceid="))
        << first;
    EXPECT_NE(first.find("&systemLanguage=English&language=English&googleid="), std::string::npos);
    EXPECT_EQ(scene.banner->ClickAddress(), scene.server.Host() + "/md/md.click.php?bid=1");
    ASSERT_NE(scene.banner->adImage->GetPicture(), nullptr);
    // Width 20 belongs to /pic/banner.png, which shows that the picture came from the reply's own
    // address.
    EXPECT_EQ(scene.banner->adImage->GetPicture()->Width(), 20);

    scene.manager->TryToShowBannerAd();
    // A frame passes between showing and tapping, so that the banner is active and laid out when
    // the tap looks for it.
    scene.world.Step();
    scene.Tap(*scene.bannerObject);
    // The tap only sends a request. The link is opened once the server's answer has come back,
    // which takes further frames.
    ASSERT_TRUE(scene.StepUntil([] { return !engine::Platform::Current().OpenedUrls().empty(); }));
    EXPECT_EQ(scene.server.Count("/md/md.click.php?bid=1&givelink=1"), 1);
    EXPECT_EQ(engine::Platform::Current().OpenedUrls(),
              std::vector<std::string>{"https://example.org/banner-target"});
    // Following the link does not hide the banner.
    EXPECT_TRUE(scene.bannerObject->ActiveSelf());
}

// Without the server's answer the built-in reply stands in: its picture is the banner
// request address itself.
TEST(BannerHouseAdTest, AFailedRequestFallsBackToTheBuiltInReply) {
    AdScene scene;
    scene.server.respond = [&](const httplib::Request& request, httplib::Response& response) {
        // Only the ad request, which has "s", fails. The picture request to the same path has no
        // parameters and still gets the good answer.
        if (request.has_param("s")) {
            response.status = 500;
        } else {
            scene.server.Good(request, response);
        }
    };
    scene.Start();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.manager->IsBannerLoaded(); }));
    EXPECT_EQ(scene.server.Count("/md/md.request.php?s="), 1);
    // The fragment matches both requests: the failed one with parameters and the picture's
    // without.
    EXPECT_EQ(scene.server.Count("/md/md.request.php"), 2);  // the picture, without parameters
    EXPECT_TRUE(scene.world.Log().HasFragment("BannerHouseAd: Error - "));
    const std::string click = scene.banner->ClickAddress();
    EXPECT_TRUE(click.starts_with(scene.server.Host() + "/md/md.click.php?zone_id=")) << click;
    EXPECT_TRUE(click.ends_with(",")) << click;

    pugi::xml_document document;
    // The built-in reply has to be well-formed XML and use the same markers as a server reply. The
    // click address appears in it twice, between the markers and in an element of its own, and
    // both must equal the one the banner uses.
    ASSERT_TRUE(document.load_string(scene.banner->GetDefaultResponse().c_str()));
    EXPECT_STREQ(document.child("request").attribute("type").value(), "textAd");
    EXPECT_EQ(std::string(document.child("request").child("kx").text().get()),
              "-kx-" + click + "-kx-" + scene.server.Host() + "/md/md.request.php-kx-");
    EXPECT_EQ(std::string(document.child("request").child("clickurl").text().get()), click);
}

// A hostile or broken server: the banner stays unloaded, nothing is opened, nothing hangs.
TEST(BannerHouseAdTest, BadRepliesLeaveTheBannerUnloaded) {
    struct Case {
        const char* what;
        std::function<void(testing_support::AdServer&, const httplib::Request&, httplib::Response&)>
            respond;
        // Null where no particular message is expected; such a case checks only that nothing was
        // loaded.
        const char* logged;
    } cases[] = {
        {"empty reply",
         [](auto&, const auto& rq, auto& rs) {
             rs.set_content(rq.has_param("s") ? "" : "x", "text/plain");
         },
         "BannerHouseAd: Error invalid server response !"},
        {"one marker", [](auto&, const auto&, auto& rs) { rs.set_content("a-kx-b", "text/plain"); },
         "BannerHouseAd: Error invalid server response !"},
        {"picture missing",
         [](auto& server, const auto& rq, auto& rs) {
             if (rq.path == "/pic/banner.png") {
                 rs.status = 404;
             } else {
                 server.Good(rq, rs);
             }
         },
         nullptr},
        {"picture that does not decode",
         [](auto& server, const auto& rq, auto& rs) {
             if (rq.path == "/pic/banner.png") {
                 // Forty bytes hold the 8-byte signature, the 25-byte IHDR chunk and 7 bytes of
                 // IDAT. The data thus begins as a proper 20 x 16 PNG but ends before any pixels.
                 rs.set_content(MakePng(20, 16).substr(0, 40), "image/png");
             } else {
                 server.Good(rq, rs);
             }
         },
         "BannerHouseAd: Error - the picture does not decode"},
        {"picture too large",
         [](auto& server, const auto& rq, auto& rs) {
             if (rq.path == "/pic/banner.png") {
                 // The picture is well formed and only 2 pixels high, so its width of 4100 is the
                 // one thing that can get it refused.
                 rs.set_content(MakePng(4100, 2), "image/png");
             } else {
                 server.Good(rq, rs);
             }
         },
         nullptr},  // the decoder or the banner refuses it
        {"picture in another scheme",
         [](auto&, const auto&, auto& rs) {
             // The markers are correct and the reply splits, so it is the scheme of the picture
             // address that must stop the load.
             rs.set_content("-kx-x-kx-file:///etc/passwd-kx-", "text/plain");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the log and the banner's state from carrying over.
        AdScene scene;
        scene.server.respond = [&](const httplib::Request& rq, httplib::Response& rs) {
            c.respond(scene.server, rq, rs);
        };
        scene.Start();
        scene.Settle();
        EXPECT_FALSE(scene.manager->IsBannerLoaded()) << c.what;
        EXPECT_EQ(scene.banner->adImage->GetPicture(), nullptr) << c.what;
        if (c.logged) {
            EXPECT_TRUE(scene.world.Log().Has(c.logged)) << c.what;
        }
    }
}

// The link reply is opened only when its request succeeded and it is a web or store link.
TEST(BannerHouseAdTest, OnlyAGoodLinkReplyIsOpened) {
    struct Case {
        int status;
        const char* link;
        // The last case pairs an acceptable link with status 500, so the status alone has to
        // prevent the opening.
        bool opens;
    } cases[] = {{200, "market://details?id=com.fernlake.tinytrails", true},
                 {200, "javascript:alert(1)", false},
                 {200, "", false},
                 {500, "https://example.org/error-page", false}};
    for (const Case& c : cases) {
        AdScene scene;
        scene.server.respond = [&](const httplib::Request& rq, httplib::Response& rs) {
            // Only the link request gets the case's answer. The others get good ones, otherwise
            // there would be no loaded banner to tap.
            if (rq.has_param("givelink")) {
                rs.status = c.status;
                rs.set_content(c.link, "text/plain");
            } else {
                scene.server.Good(rq, rs);
            }
        };
        scene.Start();
        ASSERT_TRUE(scene.StepUntil([&] { return scene.manager->IsBannerLoaded(); }));
        scene.manager->TryToShowBannerAd();
        scene.world.Step();
        scene.Tap(*scene.bannerObject);
        ASSERT_TRUE(scene.StepUntil([&] { return scene.server.Count("givelink=1") == 1; }));
        // The server has seen the request at this point, but the app may not have handled the
        // reply. Counting now could find zero simply because it is too early.
        scene.Settle();
        EXPECT_EQ(engine::Platform::Current().OpenedUrls().size(), c.opens ? 1u : 0u) << c.link;
    }
}
