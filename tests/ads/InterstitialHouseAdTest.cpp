/*
 * Drives the full-screen house ad from its first request to the tap that closes it, over a scene
 * with a server whose replies a test can replace. A test first puts its clock, stored values,
 * platform facts, request limits and respond function in place, then calls Start and steps frames
 * until the ad is loaded or the requests have settled. Results are read from the scene, the stored
 * preferences, the log, the opened addresses and the request targets the server has seen. The
 * clock, the limits and the preferences are reached through static calls, so they have to be set
 * before Start.
 */
#include "ads/InterstitialHouseAd.h"

#include <gtest/gtest.h>

#include <thread>

#include "ads/AdScene.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"
#include "toolkit/UiCamera.h"
#include "toolkit/canvas/Box.h"

using engine::PreferenceStore;
using testing_support::AdScene;
using testing_support::AdServer;
using testing_support::MakePng;

namespace {

// A fixed time makes stored end times exact: kNow + 1800 is 1,800,001,800, which still fits a
// signed 32-bit integer (up to 2,147,483,647).
constexpr std::int32_t kNow = 1'800'000'000;
constexpr const char* kPackage = "com.fernlake.marblemeadow";

// A scene whose clock stands at kNow, with a tappable widget behind the ads.
struct FullScreenScene : AdScene {
    // The probe for blocked input: its hit target is false while an ad is up and true again once
    // the ad is gone. The scene object it was added to owns it.
    toolkit::Sprite* behind = nullptr;
    FullScreenScene() {
        // The clock is a static member, so this replaces it for the class and not just for this
        // scene. It has to stand before Start, because the cool-down is judged against it while
        // loading.
        InterstitialHouseAd::clock = [] { return kNow; };
        engine::SceneObject* ui = world.Find("UI");
        behind = &ui->CreateChild("Play").AddComponent<toolkit::Sprite>();
        behind->SetSize(720, 1280);
        // Switched on here, so that a later false can only come from the code that shows ads.
        behind->SetHitTarget(true);
    }
    bool Loaded() { return manager->IsInterstitialAdLoaded(); }
};

std::string ParamOf(const std::string& target, const std::string& name) {
    const std::size_t at = target.find("&" + name + "=");
    if (at == std::string::npos) {
        return "<none>";
    }
    // The 2 stands for the "&" and the "=". For "&adid=101&" found at position 50, the name has 4
    // characters and the value starts at 56.
    const std::size_t from = at + name.size() + 2;
    // For the last parameter find gives npos; the length is then far too large and substr cuts it
    // at the end of the target.
    return target.substr(from, target.find('&', from) - from);
}

}  // namespace

// The whole way: install check, load, picture, loaded; shown, tapped, closed.
TEST(InterstitialHouseAdTest, LoadsShowsRecordsAndCloses) {
    FullScreenScene scene;
    scene.Start();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.Loaded(); }));
    // A copy taken before the ad is shown, so that it holds what loading alone has asked for. The
    // filter below drops the picture request and keeps the two-slash banner requests.
    const std::vector<std::string> seen = scene.server.Seen();
    std::vector<std::string> chain;
    for (const std::string& target : seen) {
        if (target.starts_with("/md//loadbanner.php")) {
            chain.push_back(target);
        }
    }
    // Stops the test here if the number is wrong, because both elements are indexed next.
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_TRUE(
        chain[0].starts_with("/md//loadbanner.php?installcheck=1&spotid=&adid=&bid="
                             "com.fernlake.merrylarks&deviceid="))
        << chain[0];
    EXPECT_TRUE(chain[1].starts_with("/md//loadbanner.php?load=0&spotid=&adid=&bid="));
    EXPECT_EQ(ParamOf(chain[1], "systemLanguage"), "English");
    EXPECT_EQ(scene.fullScreen->SpotId(), "7");
    EXPECT_EQ(scene.fullScreen->AdId(), "101");
    // The values come from the served reply. Its time-out is given in minutes and kept in seconds:
    // 30 * 60 = 1800.
    ASSERT_TRUE(scene.fullScreen->LastInfo());
    EXPECT_EQ(scene.fullScreen->LastInfo()->RewardAmount, 5);
    EXPECT_EQ(scene.fullScreen->LastInfo()->ShowTimeoutSeconds, 1800);
    EXPECT_EQ(scene.fullScreen->adImage->GetPicture()->Width(), 9);

    // No frame runs between this call and the checks up to the history, so pausing the time,
    // turning off the input behind, storing the cool-down and recording the ad must all happen
    // inside it.
    scene.manager->TryToShowInterstitialAd();
    EXPECT_EQ(engine::Time::Scale(), 0);
    EXPECT_FALSE(scene.behind->HitTarget());
    // The stored value is the end of the cool-down and not its start: 1,800,000,000 + 1800
    // seconds.
    EXPECT_EQ(PreferenceStore::GetInt(InterstitialHouseAd::INTERSTITIAL_AD_TIMEOUT_KEY),
              kNow + 1800);
    EXPECT_EQ(PreferenceStore::GetInt(std::string("FernlakeFullScreenAd") + kPackage), 1);
    EXPECT_EQ(scene.manager->AdHistory().appsAdvertised.at(kPackage),
              (HouseAppInfo{kPackage, false, 5}));
    // The impression goes over the network and needs frames, unlike the effects checked above.
    // Waiting stops as soon as it is counted, so it is the last target the server has seen.
    ASSERT_TRUE(scene.StepUntil([&] { return scene.server.Count("impressieok=1") == 1; }));
    const std::string impression = scene.server.Seen().back();
    // The spot and ad ids, empty in the two loading requests, are now filled from the reply.
    EXPECT_TRUE(impression.starts_with("/md//loadbanner.php?impressieok=1&spotid=7&adid=101&"))
        << impression;
    EXPECT_EQ(scene.fullScreen->adRectTransform->size, (engine::Vector2{600, 1000}));

    // Close, then show again and tap the ad: the click goes out with one slash, the link opens.
    scene.world.Step();
    scene.Tap(scene.closeButton->Owner());
    EXPECT_FALSE(scene.fullScreenObject->ActiveSelf());
    EXPECT_EQ(engine::Time::Scale(), 1);
    EXPECT_TRUE(scene.behind->HitTarget());

    // The clock has not moved and the stored cool-down end still lies 1800 seconds ahead, yet the
    // ad is shown again: the cool-down holds back loading and not the showing of an ad that is
    // already loaded.
    scene.manager->TryToShowInterstitialAd();
    scene.world.Step();
    scene.Tap(scene.fullScreen->adImage->Owner());
    ASSERT_TRUE(scene.StepUntil([] { return !engine::Platform::Current().OpenedUrls().empty(); }));
    // Read right after the link has opened, so the click request must have reached the server by
    // then.
    EXPECT_EQ(scene.server.Count("/md/loadbanner.php?clicked=1&spotid=7&adid=101&"), 1);
    // Comparing the whole list also proves that the tap opened one address and no second one.
    EXPECT_EQ(engine::Platform::Current().OpenedUrls(),
              std::vector<std::string>{"https://example.org/marble"});
    EXPECT_FALSE(scene.fullScreenObject->ActiveSelf());
    EXPECT_TRUE(scene.behind->HitTarget());
}

// The cool-down holds while its end is now or later.
TEST(InterstitialHouseAdTest, TheCoolDownHoldsUntilItsEndHasPassed) {
    struct Case {
        std::int32_t storedEnd;
        // Loading is allowed just when the stored end is less than the clock. An end equal to kNow
        // still blocks, and kNow - 1 is the first value that does not.
        bool loads;
    } cases[] = {{kNow, false}, {kNow + 1799, false}, {kNow - 1, true}};
    for (const Case& c : cases) {
        FullScreenScene scene;
        // Stored before Start, because the decision whether to load is taken from it there.
        PreferenceStore::SetInt(InterstitialHouseAd::INTERSTITIAL_AD_TIMEOUT_KEY, c.storedEnd);
        // The callback reaches the manager during Start and turns on the debug log, where the
        // cool-down message is looked for below.
        scene.Start([](HouseAdsManager& manager) { manager._enableDebugLog = true; });
        // Two of the three cases never load, so waiting for a loaded ad would not end well; this
        // waits until the requests are done.
        scene.Settle();
        EXPECT_EQ(scene.Loaded(), c.loads) << c.storedEnd;
        // "load=" does not match the install check, whose target has
        // "loadbanner.php?installcheck=1", so just the real loads are counted.
        EXPECT_EQ(scene.server.Count("load="), c.loads ? 1 : 0) << c.storedEnd;
        EXPECT_EQ(scene.world.Log().Has("InterstitialHouseAd:Cool down in progress!"), !c.loads);
    }
}

// Ads of installed apps are skipped: the next one is asked for, at most kMaxSkips times.
TEST(InterstitialHouseAdTest, AdsOfInstalledAppsAreSkippedUpToALimit) {
    // The first round has one app that is not installed, com.app3, and must stop there. The second
    // has none and must stop at the limit.
    for (const bool allInstalled : {false, true}) {
        FullScreenScene scene;
        scene.world.Facts().platform = engine::RuntimePlatform::Android;
        // True means installed. The query is a question to Java, which is why the scene reports
        // Android as its platform.
        engine::JavaBridge::InstallLaunchIntentQuery(
            [&](const std::string& package) { return allInstalled || package != "com.app3"; });
        // The package name is made from the load number, so load=2 offers com.app2 and the test
        // can tell which request brought the ad it ends up with.
        scene.server.respond = [&](const httplib::Request& rq, httplib::Response& rs) {
            if (rq.has_param("load")) {
                rs.set_content(scene.server.LoadReply("com.app" + rq.get_param_value("load")),
                               "text/xml");
            } else {
                scene.server.Good(rq, rs);
            }
        };
        scene.Start();
        scene.Settle();
        if (allInstalled) {
            EXPECT_FALSE(scene.Loaded());
            // One load to begin with and one more after each skip. With the 20 skips named in the
            // log, the numbers 0 to 20 go out, 21 requests in all.
            EXPECT_EQ(scene.server.Count("load="), InterstitialHouseAd::kMaxSkips + 1);
            EXPECT_TRUE(scene.world.Log().HasFragment("Skipped 20 ads of installed apps"));
        } else {
            ASSERT_TRUE(scene.Loaded());
            EXPECT_EQ(scene.fullScreen->LastInfo()->PackageName, "com.app3");
            // The "&" ends the number, so that a load=30 would not be counted. Loads 0, 1, 2 and 3
            // make the four counted next.
            EXPECT_EQ(scene.server.Count("load=3&"), 1);
            EXPECT_EQ(scene.server.Count("load="), 4);
        }
    }
}

// Hostile or broken replies: no ad, and the app goes on; never a crash, a hang, or input
// blocked with no ad on screen.
TEST(InterstitialHouseAdTest, BadRepliesMeanNoAd) {
    using Respond = std::function<void(AdServer&, const httplib::Request&, httplib::Response&)>;
    // Builds a responder that spoils just the reply to the load request; the install check and the
    // picture are served as usual. The body is captured by value because the returned function
    // outlives this call.
    const auto load = [](std::function<std::string(AdServer&)> body) -> Respond {
        return [body](AdServer& server, const httplib::Request& rq, httplib::Response& rs) {
            if (rq.has_param("load")) {
                rs.set_content(body(server), "text/xml");
            } else {
                server.Good(rq, rs);
            }
        };
    };
    // The counterpart for the second stage: the list reply is good and just the picture request
    // gets the given answer.
    const auto picture = [](std::function<void(httplib::Response&)> answer) -> Respond {
        return [answer](AdServer& server, const httplib::Request& rq, httplib::Response& rs) {
            if (rq.path == "/pic/full.png") {
                answer(rs);
            } else {
                server.Good(rq, rs);
            }
        };
    };
    struct Case {
        const char* what;
        Respond respond;
        // The exact log line expected, or nullptr where the case pins no wording.
        const char* logged;
    } cases[] = {
        {"empty reply", load([](AdServer&) { return std::string(); }),
         "InterstitialHouseAd: Invalid XML !"},
        {"garbage", load([](AdServer&) { return std::string("\x01\xff<<>>&&"); }),
         "InterstitialHouseAd: Invalid XML !"},
        {"truncated XML", load([](AdServer& s) { return s.LoadReply(kPackage).substr(0, 60); }),
         "InterstitialHouseAd: Invalid XML !"},
        {"another root", load([](AdServer&) {
             return std::string("<ad><banner><packed>x</packed></banner></ad>");
         }),
         "InterstitialHouseAd: Invalid XML !"},
        {"no ad",
         load([](AdServer&) { return std::string("<banner><packed>zero</packed></banner>"); }),
         nullptr},
        {"missing image", load([](AdServer&) {
             return std::string(
                 "<banner><packed>com.x</packed><spotid>1</spotid><adid>2</adid>"
                 "<link>https://example.org</link><showtimeout>5</showtimeout>"
                 "</banner>");
         }),
         "InterstitialHouseAd: Error reading ad - missing \"image\""},
        {"time-out that is no number", load([](AdServer& s) {
             // The served reply holds ">30<" as its time-out; the four characters are swapped for
             // text that is no number.
             std::string reply = s.LoadReply(kPackage);
             return reply.replace(reply.find(">30<"), 4, ">ten<");
         }),
         "InterstitialHouseAd: Error reading ad - \"showtimeout\" is not a whole number of "
         "minutes"},
        {"time-out past 32 bits", load([](AdServer& s) {
             // 99,999,999 minutes are 5,999,999,940 seconds, more than a signed 32-bit integer can
             // hold, though the number of minutes itself fits.
             std::string reply = s.LoadReply(kPackage);
             return reply.replace(reply.find(">30<"), 4, ">99999999<");
         }),
         nullptr},
        {"picture missing", picture([](httplib::Response& rs) { rs.status = 404; }), nullptr},
        {"picture that does not decode",
         picture([](httplib::Response& rs) { rs.set_content("GIF89a....", "image/gif"); }),
         "InterstitialHouseAd: Error loading picture - it does not decode"},
        {"picture too large",
         picture([](httplib::Response& rs) { rs.set_content(MakePng(2, 5000), "image/png"); }),
         nullptr},  // the decoder or the ad refuses it
        {"picture over the body limit", picture([](httplib::Response& rs) {
             // 65,536 bytes, twice the body limit set in the loop below.
             rs.set_content(std::string(64 * 1024, 'x'), "image/png");
         }),
         nullptr},
        {"redirect to another scheme",
         [](AdServer& server, const httplib::Request& rq, httplib::Response& rs) {
             if (rq.has_param("load")) {
                 rs.set_redirect("ftp://127.0.0.1/banner.xml");
             } else {
                 server.Good(rq, rs);
             }
         },
         nullptr},
        {"slow server",
         [](AdServer& server, const httplib::Request& rq, httplib::Response& rs) {
             if (rq.has_param("load")) {
                 // The server thread holds the reply past the request's time limit.
                 std::this_thread::sleep_for(std::chrono::milliseconds(1500));
             }
             server.Good(rq, rs);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        FullScreenScene scene;
        // The limits are lowered before Start so that the large body and the slow reply run into
        // them. 32,768 bytes leave room for the good replies, and half a second is well under the
        // 1.5 seconds the slow case sleeps.
        engine::WebRequest::Limits().maxBodyBytes = 32 * 1024;
        engine::WebRequest::Limits().totalSeconds = 0.5;
        scene.server.respond = [&](const httplib::Request& rq, httplib::Response& rs) {
            c.respond(scene.server, rq, rs);
        };
        scene.Start();
        scene.Settle();
        EXPECT_FALSE(scene.Loaded()) << c.what;
        // Holds also where the XML was good and the picture failed: a refused picture must not be
        // left on the ad.
        EXPECT_EQ(scene.fullScreen->adImage->GetPicture(), nullptr) << c.what;
        scene.manager->ShowInterstitialAdWhenReady();  // waits for an ad that never comes
        EXPECT_FALSE(scene.fullScreenObject->ActiveSelf()) << c.what;
        EXPECT_TRUE(scene.behind->HitTarget()) << c.what;
        // A null pointer cannot be turned into the text to look for, so such cases skip the log
        // check.
        if (c.logged) {
            EXPECT_TRUE(scene.world.Log().Has(c.logged)) << c.what;
        }
    }
}

// Values from the server go into later addresses as one parameter each; a link in another
// scheme is not opened.
TEST(InterstitialHouseAdTest, ServerValuesCannotReshapeLaterRequests) {
    FullScreenScene scene;
    // The entity makes the spot id read as "7&bid=evil". Pasted unescaped into an address it would
    // bring a second bid parameter, and the "#" in the ad id would cut off everything after it.
    scene.server.respond = [&](const httplib::Request& rq, httplib::Response& rs) {
        if (rq.has_param("load")) {
            rs.set_content("<banner><packed>com.x</packed><image>" + scene.server.Host() +
                               "/pic/full.png</image><spotid>7&amp;bid=evil</spotid>"
                               "<adid>9 #x</adid><link>javascript:alert(1)</link>"
                               "<showtimeout>5</showtimeout></banner>",
                           "text/xml");
        } else {
            scene.server.Good(rq, rs);
        }
    };
    scene.Start();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.Loaded(); }));
    scene.manager->TryToShowInterstitialAd();
    scene.world.Step();
    scene.Tap(scene.fullScreen->adImage->Owner());
    ASSERT_TRUE(scene.StepUntil([&] { return scene.server.Count("clicked=1") == 1; }));
    // Gives a link that was wrongly accepted the time to be opened before the list of opened
    // addresses is checked.
    scene.Settle();
    for (const std::string& target : scene.server.Seen()) {
        if (target.find("impressieok=1") != std::string::npos ||
            target.find("clicked=1") != std::string::npos) {
            // "&" becomes %26, "=" %3D, a space %20 and "#" %23, so each value stays one parameter
            // and the app's own bid follows intact.
            EXPECT_NE(target.find("&spotid=7%26bid%3Devil&adid=9%20%23x&bid=com.fernlake"),
                      std::string::npos)
                << target;
        }
    }
    EXPECT_TRUE(engine::Platform::Current().OpenedUrls().empty());
    EXPECT_TRUE(scene.world.Log().HasFragment("InterstitialHouseAd: Link not opened"));
    // The tap closes the ad and gives the input back even though its link was refused.
    EXPECT_FALSE(scene.fullScreenObject->ActiveSelf());
    EXPECT_TRUE(scene.behind->HitTarget());
}

// Over the interface, the full-screen ad takes every tap: what is behind it hears none.
TEST(InterstitialHouseAdTest, TheShownAdTakesEveryTap) {
    FullScreenScene scene;
    // Counts the clicks that reach the object behind the ad. It sits beside the hit target, so a
    // tap getting through the ad would raise the count.
    struct Clicks : engine::Component {
        int count = 0;
        void OnClick() override { ++count; }
    };
    auto& clicks = scene.behind->Owner().AddComponent<Clicks>();
    scene.Start();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.Loaded(); }));
    scene.manager->TryToShowInterstitialAd();
    scene.world.Step();
    toolkit::UiCamera::Current()->PointerDown({20, 1260});  // the backdrop, off the picture
    // The press and the release get a frame each, so that the tap is handled as a full click and
    // not lost within one frame.
    scene.world.Step();
    toolkit::UiCamera::Current()->PointerUp({20, 1260});
    scene.world.Step();
    EXPECT_EQ(clicks.count, 0);
    // A tap on the backdrop is swallowed; it does not close the ad either.
    EXPECT_TRUE(scene.fullScreenObject->ActiveSelf());
}
