// The house ads in the app's own start scene, against a loopback ad server.
#include <gtest/gtest.h>

#include "ads/AdScene.h"
#include "ads/GetWWW.h"
#include "ads/HouseAdsManager.h"
#include "ads/InterstitialHouseAd.h"
#include "app/ScreensFixture.h"
#include "backend/sdl/PictureDecoder.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Input.h"
#include "engine/time/Time.h"
#include "toolkit/canvas/Box.h"
#include "toolkit/canvas/Canvas.h"

namespace {

using screens_test::ScreenRect;

class HouseAdsInAppTest : public screens_test::ScreensFixture {
protected:
    testing_support::AdServer server;

    void BuildWithAds() {
        GetWWW::SetImageDecoder(sdl::DecodePicture);
        HouseAdsManager::server = server.Host();
        Build();
        ToMainMenu();
        ASSERT_NE(HouseAdsManager::Instance(), nullptr);
        ASSERT_TRUE(testing_support::StepUntil(world, [] {
            return HouseAdsManager::Instance()->IsBannerLoaded() &&
                   HouseAdsManager::Instance()->IsInterstitialAdLoaded();
        }));
        world.Step();
    }
    engine::SceneObject& Ads(const char* path) { return *world.Find(path); }
    bool Shown(const char* path) { return Ads(path).ActiveInHierarchy(); }
    // Where a canvas object is on the screen, in pixels, y down.
    ScreenRect CanvasRectOf(const char* path) {
        engine::SceneObject& object = Ads(path);
        const auto* canvas = object.GetComponentInParent<toolkit::canvas::Canvas>();
        const toolkit::canvas::Rect r = object.GetComponent<toolkit::canvas::Box>()->CanvasRect();
        const float s = canvas->ScaleFactor();
        const float h = static_cast<float>(world.Facts().screenHeight);
        return {r.x * s, h - (r.y + r.height) * s, (r.x + r.width) * s, h - r.y * s};
    }
    void TapCanvas(const char* path) {
        const ScreenRect r = CanvasRectOf(path);
        TapAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        world.Step();
    }
    void CheckBanner(int width, int height);
    void PlayAndComeBack() {
        OpenGame(GameType::Imagination, 2);
        world.Step();
        Click(playBack);
        world.Step();
        Click(selectionBack);
        world.Step(2);
    }
};

}  // namespace

// Tests and headless runs name no ad server: the scene has no house ads and asks nothing.
TEST_F(HouseAdsInAppTest, WithoutAnAdServerThereAreNoHouseAdsAndNoRequests) {
    Build();
    ToMainMenu();
    EXPECT_EQ(world.Find("HouseAds"), nullptr);
    EXPECT_EQ(HouseAdsManager::Instance(), nullptr);
    EXPECT_EQ(engine::WebRequest::InFlight(), 0u);
    EXPECT_TRUE(server.Seen().empty());
}

// The banner sits in the main menu's bottom-right corner, clear of its buttons, inside the
// safe area, and only while the main menu is up.
void HouseAdsInAppTest::CheckBanner(int width, int height) {
    UseScreen(width, height);
    world.Facts().safeArea = {0, 40, static_cast<float>(width), height - 80.0f};
    BuildWithAds();
    ASSERT_TRUE(Shown("HouseAds/Canvas/Banner"));
    const ScreenRect banner = CanvasRectOf("HouseAds/Canvas/Banner");
    EXPECT_LE(banner.bottom, height - 40.0f);  // above the bottom inset
    EXPECT_GE(banner.right, width - 40.0f);
    for (const auto& button :
         {options, creditsButton, gumption, imagination, education, favorite}) {
        EXPECT_FALSE(banner.Overlaps(RectOf(*button->Owner().GetComponent<toolkit::Widget>())))
            << button->Owner().Path();
    }
    Click(imagination);
    world.Step(2);
    EXPECT_FALSE(Shown("HouseAds/Canvas/Banner"));
    Click(selectionBack);
    world.Step(2);
    EXPECT_TRUE(Shown("HouseAds/Canvas/Banner"));
}

TEST_F(HouseAdsInAppTest, TheBannerFollowsTheMainMenuOnATallScreen) {
    CheckBanner(720, 1280);
}

TEST_F(HouseAdsInAppTest, TheBannerFollowsTheMainMenuOnAWideScreen) {
    CheckBanner(1280, 720);
}

// Back on the main menu from a game the full-screen ad covers everything until it is closed;
// its cool-down keeps it from coming back at once.
TEST_F(HouseAdsInAppTest, TheFullScreenAdComesAfterAGameAndClosesWithItsButton) {
    BuildWithAds();
    ToMainMenu();
    EXPECT_FALSE(Shown("HouseAds/Canvas/FullScreen"));
    PlayAndComeBack();
    ASSERT_TRUE(Shown("HouseAds/Canvas/FullScreen"));
    EXPECT_FALSE(Shown("HouseAds/Canvas/Banner"));
    EXPECT_EQ(engine::Time::Scale(), 0);

    // A tap where the card is, behind the ad: nothing happens.
    const ScreenRect card = RectOf(*gumption->Owner().GetComponent<toolkit::Widget>());
    TapAt({(card.left + card.right) / 2, (card.top + card.bottom) / 2});
    world.Step();
    EXPECT_TRUE(mainMenu->ActiveInHierarchy());
    EXPECT_TRUE(Shown("HouseAds/Canvas/FullScreen"));

    TapCanvas("HouseAds/Canvas/FullScreen/CloseFrame/ButtonClose");
    EXPECT_FALSE(Shown("HouseAds/Canvas/FullScreen"));
    EXPECT_EQ(engine::Time::Scale(), 1);
    world.Step();
    EXPECT_TRUE(Shown("HouseAds/Canvas/Banner"));
    Click(gumption);
    EXPECT_FALSE(mainMenu->ActiveInHierarchy());
    Click(selectionBack);
    world.Step(2);

    PlayAndComeBack();  // within the cool-down
    EXPECT_FALSE(Shown("HouseAds/Canvas/FullScreen"));
    EXPECT_EQ(server.Count("impressieok=1"), 1);
}

// The desktop's keys: none reaches the screens behind the full-screen ad, and Escape closes it.
TEST_F(HouseAdsInAppTest, KeysStayOffTheScreensBehindTheFullScreenAdAndEscapeClosesIt) {
    std::vector<engine::KeyCode> pending;
    BuildWithAds();
    world.Backend().Loop().SetInputStep([&pending] {
        for (engine::KeyCode key : pending) {
            engine::Input::KeyPressed(key);
        }
        pending.clear();
    });
    const auto press = [&](engine::KeyCode key) {
        pending.push_back(key);
        world.Step();
        engine::Input::KeyReleased(key);
        world.Step();
    };
    PlayAndComeBack();
    ASSERT_TRUE(Shown("HouseAds/Canvas/FullScreen"));
    press(engine::KeyCode::Alpha1);  // would open the first kind's list
    EXPECT_TRUE(mainMenu->ActiveInHierarchy());
    EXPECT_TRUE(Shown("HouseAds/Canvas/FullScreen"));

    press(engine::KeyCode::Escape);
    EXPECT_FALSE(Shown("HouseAds/Canvas/FullScreen"));
    EXPECT_EQ(engine::Time::Scale(), 1);
    EXPECT_TRUE(mainMenu->ActiveInHierarchy());
    press(engine::KeyCode::Alpha1);
    EXPECT_FALSE(mainMenu->ActiveInHierarchy());
}

TEST_F(HouseAdsInAppTest, TheBannerCloseButtonSendsItAwayForTheRun) {
    BuildWithAds();
    TapCanvas("HouseAds/Canvas/Banner/ButtonClose");
    world.Step();
    EXPECT_FALSE(Shown("HouseAds/Canvas/Banner"));
    Click(imagination);
    world.Step();
    Click(selectionBack);
    world.Step(2);
    EXPECT_FALSE(Shown("HouseAds/Canvas/Banner"));
    EXPECT_EQ(server.Count("givelink=1"), 0);  // the close button is not the banner
}
