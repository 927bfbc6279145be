// The more-games pop-up as the app builds it, against a loopback ad server of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdScene.h"
#include "ads/HouseAdUtils.h"
#include "ads/MoreGameContent.h"
#include "ads/MoreGamesBanner.h"
#include "ads/MoreGamesButton.h"
#include "ads/MoreGamesManager.h"
#include "ads/OpenMoreGamesPopupButton.h"
#include "app/scene/MoreGamesScene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "toolkit/Button.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Sprite.h"
#include "toolkit/UiCamera.h"
#include "toolkit/canvas/Box.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Text.h"

namespace {

using engine::SceneObject;
namespace canvas = toolkit::canvas;

// Writes one list entry. An icon without "://" gets the host put in front and a full address is
// kept; an empty image stays empty, which makes a featured app unusable. The name carries "|x",
// which the reader cuts off, so banners show the plain package id. The empty btext and tcolor
// leave those two to the app.
std::string App(const std::string& host, const std::string& packed, bool featured,
                const std::string& icon, const std::string& image = "") {
    return "<banner><packed>" + packed + "</packed><name>" + packed + "|x</name><link>https://" +
           "store.example/details?id=" + packed + "&ref=larks</link><icon>" +
           (icon.find("://") == std::string::npos ? host + icon : icon) + "</icon><image>" +
           (image.empty() || image.find("://") != std::string::npos ? image : host + image) +
           "</image><adid>5</adid><featured>" + (featured ? "1" : "0") +
           "</featured><btext></btext><color>FF0000</color><tcolor></tcolor></banner>";
}

// The app's more-games pop-up and a main menu for its button, over a live house-ads manager.
struct Popup {
    // Declared first because the log reference below is initialised from it, and members are
    // initialised in the order of their declaration.
    testing_support::AdScene ads;
    engine::LogCapture& log = ads.world.Log();
    // The list the server answers (its host put in front of picture paths), and its status.
    std::string list;
    int listStatus = 200;
    // This and the pointers below are null until Start has built the scene. The scene owns the
    // objects; these just point into it.
    SceneObject* menu = nullptr;
    SceneObject* root = nullptr;
    MoreGamesManager* manager = nullptr;
    toolkit::Sprite* behind = nullptr;  // a touch target of the interface behind the pop-up
    int readyCalls = 0;

    // Prepares the screen size, the good list and the responder without starting anything, so that
    // a test can still change the list, its status or the screen before Start.
    explicit Popup(int width = 720, int height = 1280) {
        ads.world.Facts().screenWidth = width;
        ads.world.Facts().screenHeight = height;
        const std::string host = ads.server.Host();
        list = "<moregames>" +
               App(host, "com.fernlake.marble", true, "/more/marble-icon.png",
                   "/more/marble-background.png") +
               App(host, "com.fernlake.lantern", false, "/more/lantern-icon.png",
                   "/more/lantern-background.png") +
               App(host, "com.fernlake.kettle", false, "/more/kettle-icon.png") + "</moregames>";
        // The order of the branches matters: "/more/missing" and "/more/text" also begin with
        // "/more/", so they must be tested before the branch that answers with a picture. The list
        // and its status are read when the request comes in and not copied here.
        ads.server.respond = [this](const httplib::Request& request, httplib::Response& response) {
            if (request.path.ends_with("/loadmoregames.php")) {
                response.status = listStatus;
                response.set_content(list, "text/xml");
            } else if (request.path.starts_with("/more/missing")) {
                response.status = 404;
            } else if (request.path.starts_with("/more/text")) {
                response.set_content("not a picture", "text/plain");
            } else if (request.path.starts_with("/more/")) {
                response.set_content(testing_support::MakePng(8, 6), "image/png");
            } else {
                ads.server.Good(request, response);
            }
        };
    }

    // The interface behind and a menu with a Footer must exist before BuildMoreGames, which puts
    // its ButtonMoreGames into that Footer. The manager is found through the built root.
    void Start() {
        ads.Start();
        HouseAdsManager::server = ads.server.Host();
        SceneObject& ui = *ads.world.Find("UI");
        behind = &ui.CreateChild("Card").AddComponent<toolkit::Sprite>();
        behind->SetSize(100, 100);
        behind->SetHitTarget(true);
        menu = &ui.CreateChild("MainMenu");
        menu->CreateChild("Footer");
        scene::BuildMoreGames(ads.world.GetScene(), *menu);
        root = ads.world.Find("MoreGames");
        manager = root->GetComponent<MoreGamesManager>();
        // Added before a frame has run on the new scene. The list needs frames to arrive, so the
        // call cannot be missed.
        manager->onReady.Add([this] { ++readyCalls; });
    }
    bool Ready() {
        Start();
        // Ready means that the list has been read and a layout can be shown; pictures may still be
        // on their way.
        return ads.StepUntil([&] { return manager->IsMoreGamesPopupReadyToShow(); });
    }
    // Frames until no request runs.
    void Settle() { ads.Settle(); }

    // The path must exist, because the result of Find is used without a test for null.
    SceneObject& At(const std::string& path) { return *ads.world.Find("MoreGames/" + path); }
    bool Shown(const std::string& container) { return At(container).ActiveInHierarchy(); }
    MoreGameContent& Layout(const std::string& container) {
        return *At(container).GetComponent<MoreGameContent>();
    }
    // The names in the order of the list, which lets a test compare order and contents together.
    std::vector<std::string> SmallNames(const std::string& container) {
        std::vector<std::string> names;
        for (const auto& banner : Layout(container).ContentBanners()) {
            names.push_back(banner->_nameField->text);
        }
        return names;
    }
    bool InputBehindIsOn() const { return behind->HitTarget(); }

    // A finger on the middle of a canvas object.
    void Tap(SceneObject& object) {
        // The scaled box gives a distance from the top, while the pointer's y runs up from the
        // bottom. On a screen 1280 high, at scale 1, a box with y 1000 and height 80 is touched at
        // 240. The press and the release each get a frame, so the click is finished on return.
        const auto* box = object.GetComponent<canvas::Box>();
        const auto* on = object.GetComponentInParent<canvas::Canvas>();
        const canvas::Rect rect = box->CanvasRect();
        const float scale = on->ScaleFactor();
        const engine::Vector2 screen{
            (rect.x + rect.width / 2) * scale,
            ads.world.Facts().screenHeight - (rect.y + rect.height / 2) * scale};
        toolkit::UiCamera::Current()->PointerDown(screen);
        ads.world.Step();
        toolkit::UiCamera::Current()->PointerUp(screen);
        ads.world.Step();
    }
    // Changes just the reported facts. An open pop-up reacts in a later frame, which lets a test
    // act in between.
    void Turn(int width, int height, engine::ScreenOrientation orientation) {
        ads.world.Facts().screenWidth = width;
        ads.world.Facts().screenHeight = height;
        ads.world.Facts().orientation = orientation;
    }
    const std::vector<std::string>& Opened() { return engine::Platform::Current().OpenedUrls(); }
};

}  // namespace

TEST(MoreGamesTest, TheListFillsTheLayoutOfTheScreensOrientationInListOrder) {
    Popup popup;
    ASSERT_TRUE(popup.Ready());
    // Exactly one call: a second one would mean that the list was taken in twice.
    EXPECT_EQ(popup.readyCalls, 1);
    EXPECT_EQ(
        popup.ads.server.Count("/md/md.request.php/loadmoregames.php?bid=com.fernlake."
                               "merrylarks&systemLanguage=English&language=English&googleid="),
        1);
    EXPECT_EQ(popup.SmallNames("Portrait"),
              (std::vector<std::string>{"com.fernlake.lantern", "com.fernlake.kettle"}));
    MoreGameContent& tall = popup.Layout("Portrait");
    EXPECT_EQ(tall._featuredBanner->_nameField->text, "com.fernlake.marble");
    EXPECT_EQ(tall._featuredBanner->BundleId(), "com.fernlake.marble");
    // Just the layout of the present orientation is filled; the other waits until the screen is
    // turned to it.
    EXPECT_TRUE(popup.Layout("Landscape").SmallBanners().empty());
    // The scene's own button text where the list gives none, its colour from the list.
    const MoreGamesBanner& lantern = *tall.ContentBanners()[0];
    EXPECT_EQ(lantern._intallButtonImg->color, engine::Color(1, 0, 0, 1));
    // A ready list makes the menu button appear but does not open the pop-up by itself.
    EXPECT_FALSE(popup.Shown("Portrait"));
    EXPECT_TRUE(popup.menu->Find("Footer/ButtonMoreGames")->ActiveSelf());

    // The pictures come while the pop-up is closed: the featured banner's icon and background,
    // a small banner's icon only.
    popup.Settle();
    EXPECT_TRUE(tall._featuredBanner->_iconImg->GetPicture());
    EXPECT_TRUE(tall._featuredBanner->_backgroundImg->GetPicture());
    EXPECT_TRUE(lantern._iconImg->GetPicture());
    EXPECT_EQ(popup.ads.server.Count("/more/marble-background.png"), 1);
    EXPECT_EQ(popup.ads.server.Count("/more/lantern-icon.png"), 1);
    // The list does name a background for this app, yet it is not asked for, because a small
    // banner has no use for it.
    EXPECT_EQ(popup.ads.server.Count("/more/lantern-background.png"), 0);
    EXPECT_EQ(popup.ads.server.Count("loadmoregames.php"), 1);
}

TEST(MoreGamesTest, OpensOverTheInterfaceAndClosingHidesBothOrientations) {
    Popup popup;
    popup.Start();
    // Asked for before a frame has run, so the list cannot be there yet. The call logs its line
    // and opens nothing; it does not open the pop-up later either, hence the second call below.
    popup.manager->ShowMoreGamesPopup();
    EXPECT_TRUE(popup.log.Has("MoreGamesManager: Not ready to show more games pop up !"));
    ASSERT_TRUE(popup.ads.StepUntil([&] { return popup.manager->IsMoreGamesPopupReadyToShow(); }));

    popup.manager->ShowMoreGamesPopup();
    EXPECT_TRUE(popup.Shown("Portrait"));
    EXPECT_FALSE(popup.InputBehindIsOn());
    // Blocked input is visible in two places, the shared state in HouseAdUtils and the hit targets
    // of the widgets, and both have to agree.
    EXPECT_TRUE(HouseAdUtils::InputBehindTheAdIsOff());

    // Turned while open, then closed before a frame: neither orientation stays up.
    popup.Turn(1280, 720, engine::ScreenOrientation::LandscapeLeft);
    // The screen already counts as landscape while the portrait container is still up. Hiding just
    // the container of the present orientation would leave the other one on the screen.
    popup.manager->CloseMoreGamesPopup();
    EXPECT_FALSE(popup.Shown("Portrait"));
    EXPECT_FALSE(popup.Shown("Landscape"));
    EXPECT_TRUE(popup.InputBehindIsOn());
    EXPECT_FALSE(HouseAdUtils::InputBehindTheAdIsOff());

    // Open on a tall screen, turned to landscape-right: the pop-up follows with the other
    // layout, filled on the way, and its close button closes it all.
    popup.Turn(720, 1280, engine::ScreenOrientation::Portrait);
    popup.manager->ShowMoreGamesPopup();
    popup.Turn(1280, 720, engine::ScreenOrientation::LandscapeRight);
    popup.ads.world.Step();
    EXPECT_FALSE(popup.Shown("Portrait"));
    ASSERT_TRUE(popup.Shown("Landscape"));
    // The landscape layout was empty until now, so its two banners come from the list kept by the
    // manager and not from a new download.
    EXPECT_EQ(popup.SmallNames("Landscape").size(), 2u);
    EXPECT_FALSE(popup.InputBehindIsOn());
    popup.Tap(popup.At("Landscape/Panel/ButtonClose"));
    EXPECT_FALSE(popup.Shown("Portrait"));
    EXPECT_FALSE(popup.Shown("Landscape"));
    EXPECT_TRUE(popup.InputBehindIsOn());
    // Closing a closed pop-up leaves the input of whatever else is up alone.
    HouseAdUtils::SetInputBehindTheAdState(false);
    popup.manager->CloseMoreGamesPopup();
    EXPECT_FALSE(popup.InputBehindIsOn());
}

TEST(MoreGamesTest, BothLandscapesAndWideScreensCountAsLandscape) {
    using O = engine::ScreenOrientation;
    // A screen counts as landscape if its orientation says so or if it is wider than high; either
    // is enough. So 720x1280 held landscape-right counts, 1280x720 reported as portrait counts,
    // and the square 1000x1000 does not.
    struct Case {
        int width, height;
        O orientation;
        bool landscape;
    };
    const Case cases[] = {
        {720, 1280, O::Portrait, false},      {720, 1280, O::PortraitUpsideDown, false},
        {1280, 720, O::LandscapeLeft, true},  {1280, 720, O::LandscapeRight, true},
        {720, 1280, O::LandscapeRight, true}, {1280, 720, O::Portrait, true},
        {1000, 1000, O::Portrait, false},
    };
    // Not started: IsLandscape is static and needs just the platform facts that this scene
    // provides.
    Popup popup;
    for (const Case& c : cases) {
        popup.Turn(c.width, c.height, c.orientation);
        EXPECT_EQ(MoreGamesManager::IsLandscape(), c.landscape)
            << c.width << "x" << c.height << " " << static_cast<int>(c.orientation);
    }
}

TEST(MoreGamesTest, InstallOpensTheStorePageOfTheRunningPlatform) {
    Popup popup;
    ASSERT_TRUE(popup.Ready());
    popup.manager->ShowMoreGamesPopup();
    popup.ads.world.Step();
    SceneObject& install = *popup.Layout("Portrait").SmallBanners()[0]->Find("Install");
    // The list gives no install text: the button keeps the app's own.
    const std::string& label =
        popup.Layout("Portrait").ContentBanners()[0]->_installButtonText->text;
    EXPECT_FALSE(label.empty());
    EXPECT_EQ(label, toolkit::LocalizationTable::Get("moreGames.install"));
    using P = engine::RuntimePlatform;
    // The desktop opens the link from the list as it stands. Android and iOS ignore that link and
    // build a store address from the package id.
    const std::pair<P, std::string> cases[] = {
        {P::LinuxDesktop, "https://store.example/details?id=com.fernlake.lantern&ref=larks"},
        {P::Android, "https://play.google.com/store/apps/details?id=com.fernlake.lantern"},
        {P::IPhone, "itms-apps://itunes.apple.com/app/idcom.fernlake.lantern"},
    };
    for (const auto& [platform, address] : cases) {
        // Changed between taps on the same banner, so the platform has to be looked up at each
        // click and not when the banner is filled.
        popup.ads.world.Facts().platform = platform;
        popup.Tap(install);
        ASSERT_FALSE(popup.Opened().empty());
        EXPECT_EQ(popup.Opened().back(), address);
    }
    // Kept as the mark against which the refused clicks are measured.
    const std::size_t opened = popup.Opened().size();

    // Only a web or store link from the list is opened, and only a store id goes into an
    // address.
    MoreGamesBanner& banner = *popup.Layout("Portrait").ContentBanners()[0];
    MoreGamesAdBannerData hostile;
    // The id and the link are both unusable, so one record serves both checks: on the desktop the
    // link is judged, on Android the id, where the "&" would otherwise add a parameter to the
    // store address.
    hostile.BundleID = "com.a&referrer=x";
    hostile.MarketLink = "javascript:alert(1)";
    banner.Init(hostile);
    popup.ads.world.Facts().platform = P::LinuxDesktop;
    banner.UIButton_OnClicked();
    popup.ads.world.Facts().platform = P::Android;
    banner.UIButton_OnClicked();
    EXPECT_EQ(popup.Opened().size(), opened);
    EXPECT_TRUE(popup.log.HasFragment("MoreGamesBanner: Link not opened"));
    EXPECT_TRUE(popup.log.HasFragment("MoreGamesBanner: No store page for the id"));

    // The maker's page: the Android store's search everywhere but on iOS.
    popup.manager->ButtonEvent_MoreGamesClicked();
    EXPECT_EQ(popup.Opened().back(), "market://search?q=pub:Fernlake");
    popup.ads.world.Facts().platform = P::IPhone;
    popup.manager->ButtonEvent_MoreGamesClicked();
    EXPECT_EQ(popup.Opened().back(),
              "itms://itunes.apple.com/developer/" + popup.manager->_iosPublisherId);
}

TEST(MoreGamesTest, ABadListOrAFailedDownloadLeavesThePopUpClosed) {
    struct Case {
        const char* what;
        // The "@" marks are placeholders; they are replaced by full entries below, once the port
        // of the server, and with it the host, is known.
        std::string list;  // "" keeps the good one
        int status;
        // Just the fixed beginning of the line where a reason follows it, so it is looked for as a
        // fragment.
        const char* line;
    };
    // The empty reply is written as a single space, because an empty text means that the good list
    // is kept. The last three lists are well formed and fail later: a pop-up needs a featured app
    // with a picture and at least one small banner.
    const Case cases[] = {
        {"server error", "", 500, "MoreGamesManager: Error downloading banner data - "},
        {"empty", " ", 200, "MoreGamesManager: Error reading the list - "},
        {"not XML", "<html><body>Bad gateway", 200, "MoreGamesManager: Error reading the list - "},
        {"no featured app", "<x>@plain</x>", 200, "MoreGamesManager: Error no banners loaded !"},
        {"featured without a picture", "<x>@bare@plain</x>", 200,
         "MoreGamesManager: Error no banners loaded !"},
        {"only the featured app", "<x>@featured</x>", 200,
         "MoreGamesManager: Error no banners loaded !"},
    };
    for (const Case& c : cases) {
        Popup popup;
        const std::string host = popup.ads.server.Host();
        if (!std::string(c.list).empty()) {
            std::string list = c.list;
            const auto put = [&](const std::string& mark, const std::string& app) {
                // Replaces each place where the mark stands. The loop ends because the text put in
                // does not contain the mark again.
                for (std::size_t at; (at = list.find(mark)) != std::string::npos;) {
                    list.replace(at, mark.size(), app);
                }
            };
            put("@plain", App(host, "com.a.plain", false, "/more/i.png"));
            // Featured but given no image, which is the one difference from the "@featured" entry.
            put("@bare", App(host, "com.a.bare", true, "/more/i.png"));
            put("@featured", App(host, "com.a.top", true, "/more/i.png", "/more/b.png"));
            popup.list = list;
        }
        popup.listStatus = c.status;
        popup.Start();
        popup.Settle();
        EXPECT_FALSE(popup.manager->IsMoreGamesPopupReadyToShow()) << c.what;
        EXPECT_TRUE(popup.log.HasFragment(c.line)) << c.what;
        EXPECT_EQ(popup.readyCalls, 0) << c.what;
        EXPECT_FALSE(popup.menu->Find("Footer/ButtonMoreGames")->ActiveSelf()) << c.what;
        // Asking for the pop-up after a failure must change nothing. Above all it must not turn
        // off the input, since there would be no close button to turn it on again.
        popup.manager->ShowMoreGamesPopup();
        EXPECT_FALSE(popup.Shown("Portrait")) << c.what;
        EXPECT_TRUE(popup.InputBehindIsOn()) << c.what;
    }
}

TEST(MoreGamesTest, PicturesThatDoNotComeAreLoggedAndThePopUpStillOpensAndCloses) {
    Popup popup;
    const std::string host = popup.ads.server.Host();
    // Four icons or backgrounds that cannot come: a 404, a body that is no picture, a port that
    // takes no connection, and a text that makes no usable path. The log is checked for the first
    // three.
    popup.list = "<x>" + App(host, "com.a.top", true, "/more/missing.png", "/more/text.png") +
                 App(host, "com.a.one", false, "http://127.0.0.1:1/none.png") +
                 App(host, "com.a.two", false, "no address") + "</x>";
    // Becoming ready does not depend on the pictures, so it succeeds here as with the good list.
    ASSERT_TRUE(popup.Ready());
    popup.Settle();
    for (const std::string& address : {host + "/more/missing.png", host + "/more/text.png",
                                       std::string("http://127.0.0.1:1/none.png")}) {
        EXPECT_TRUE(
            popup.log.Has("MoreGamesContent: Failed to load banner image at: " + address + " !"))
            << address;
    }
    const MoreGameContent& tall = popup.Layout("Portrait");
    EXPECT_FALSE(tall._featuredBanner->_backgroundImg->GetPicture());
    EXPECT_FALSE(tall.ContentBanners()[0]->_iconImg->GetPicture());
    // The banners keep their texts and buttons without pictures, so the pop-up opens, blocks the
    // input and gives it back as usual.
    popup.manager->ShowMoreGamesPopup();
    EXPECT_TRUE(popup.Shown("Portrait"));
    popup.Tap(popup.At("Portrait/Panel/ButtonClose"));
    EXPECT_FALSE(popup.Shown("Portrait"));
    EXPECT_TRUE(popup.InputBehindIsOn());
}

TEST(MoreGamesTest, TheOpenButtonsWaitForTheList) {
    Popup popup;
    popup.Start();
    // A second kind of open button, made by hand on the pop-up's canvas. It hangs on the root and
    // not in a layout container, so it can be tapped while both containers are hidden.
    SceneObject& canvasButton = popup.root->CreateChild("Open");
    canvasButton.AddComponent<canvas::Box>().PinTo({0.5f, 0.5f}, {100, 100});
    canvasButton.AddComponent<canvas::Text>().text = "Open";
    auto& open = canvasButton.AddComponent<OpenMoreGamesPopupButton>();
    int ownClicks = 0;
    // The button's own listeners hear each click, whether or not the pop-up can open; the count is
    // 1 after the early click and 2 after the one that works.
    open.onClick.Add([&] { ++ownClicks; });
    auto* menuButton =
        popup.menu->Find("Footer/ButtonMoreGames/Frame")->GetComponent<MoreGamesButton>();
    ASSERT_NE(menuButton, nullptr);

    // Both buttons are called directly, before a frame has brought the list. Each has its own
    // message and neither opens anything.
    open.OnClick();
    menuButton->ButtonEvent_OnClicked();
    EXPECT_TRUE(popup.log.Has("OpenMoreGamesPopupButton: More games popup not yet ready !"));
    EXPECT_TRUE(popup.log.Has("MoreGamesButton: More games pop up is still loading !"));
    EXPECT_EQ(ownClicks, 1);
    EXPECT_FALSE(popup.Shown("Portrait"));

    ASSERT_TRUE(popup.ads.StepUntil([&] { return popup.manager->IsMoreGamesPopupReadyToShow(); }));
    popup.Tap(canvasButton);
    EXPECT_EQ(ownClicks, 2);
    EXPECT_TRUE(popup.Shown("Portrait"));
    EXPECT_FALSE(popup.InputBehindIsOn());
    // Closed first, so that seeing the container up again can be put down to the menu button
    // alone.
    popup.manager->CloseMoreGamesPopup();
    popup.menu->Find("Footer/ButtonMoreGames/Frame")->GetComponent<toolkit::Button>()->OnClick();
    EXPECT_TRUE(popup.Shown("Portrait"));
}

TEST(MoreGamesTest, ASecondManagerDestroysItselfAndTheFirstKeepsTheList) {
    Popup popup;
    ASSERT_TRUE(popup.Ready());
    // A root object of its own, as a scene loaded a second time would bring. The whole object must
    // go and not just its manager component.
    SceneObject& second = popup.ads.world.GetScene().CreateRoot("SecondMoreGames");
    second.AddComponent<MoreGamesManager>();
    popup.ads.world.Step(2);
    EXPECT_TRUE(popup.log.Has("MoreGamesManager: Second instance detected - destroying !"));
    EXPECT_EQ(popup.ads.world.Find("SecondMoreGames"), nullptr);
    EXPECT_EQ(MoreGamesManager::Instance(), popup.manager);
    // The second manager must step aside before it sends a request, so the server has seen the
    // list asked for once.
    EXPECT_EQ(popup.ads.server.Count("loadmoregames.php"), 1);
}

TEST(MoreGamesTest, ResettingALayoutDropsItsBannersAndScrollingGoesBackToTheTop) {
    Popup popup;
    const std::string host = popup.ads.server.Host();
    popup.list = "<x>" + App(host, "com.a.top", true, "/more/i.png", "/more/b.png");
    // Twelve small banners are more than the visible part of the list holds, so there is something
    // to scroll.
    for (int i = 0; i < 12; ++i) {
        popup.list += App(host, "com.a.n" + std::to_string(i), false, "/more/n.png");
    }
    popup.list += "</x>";
    ASSERT_TRUE(popup.Ready());
    popup.manager->ShowMoreGamesPopup();
    popup.ads.world.Step();
    MoreGameContent& tall = popup.Layout("Portrait");
    ASSERT_EQ(tall.SmallBanners().size(), 12u);
    canvas::Box& content = *tall._smallGameContent;
    // The top edge is y plus height, because y is the lower edge in these coordinates. Comparing
    // it works whatever height the content has.
    const float top = content.CanvasRect().y + content.CanvasRect().height;
    tall._scrollRect->OnDrag({0, 400});
    // The drag is 400 but the check asks for more than 100, which leaves room for the canvas scale
    // and for the scroll limit at the end of the content.
    EXPECT_GT(content.CanvasRect().y + content.CanvasRect().height, top + 100);
    tall.ResetScrollPosition();
    EXPECT_FLOAT_EQ(content.CanvasRect().y + content.CanvasRect().height, top);

    tall.Reset();
    EXPECT_TRUE(tall.SmallBanners().empty());
    EXPECT_TRUE(tall.ContentBanners().empty());
    // The lists are empty at once, while the scene objects are checked after the frames in which
    // they are removed. Pictures still on their way for dropped banners also end here and must not
    // bring anything back.
    popup.Settle();
    EXPECT_EQ(tall._smallGameContent->Owner().ChildCount(), 0u);
}
