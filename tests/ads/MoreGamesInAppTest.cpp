// The more-games pop-up in the app's own start scene, against the real ad server with the
// sample campaign.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/GetWWW.h"
#include "ads/HouseAdsManager.h"
#include "ads/MoreGameContent.h"
#include "ads/MoreGamesBanner.h"
#include "ads/MoreGamesManager.h"
#include "app/ScreensFixture.h"
#include "backend/sdl/PictureDecoder.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "support/AppProcess.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "toolkit/canvas/Box.h"
#include "toolkit/canvas/Canvas.h"

namespace {

using screens_test::ScreenRect;

// Starts the real ad server as a child process, builds the app's screens against it, opens the
// pop-up through the main menu's button and drives it with taps and keys. Check is the walk shared
// by both screen shapes.
class MoreGamesInAppTest : public screens_test::ScreensFixture {
protected:
    // Declared before the server, so it is destroyed after it: the process works in this folder
    // and keeps its database there.
    testing_support::TempFolder folder_{"merrylarks-moregames"};
    std::unique_ptr<testing_support::ChildProcess> server_;
    // Keys waiting for the next frame. Press fills it and the input step set in
    // OpenFromTheMainMenu empties it, so Press has no effect before that method has run.
    std::vector<engine::KeyCode> pending_;

    // The ad server binary on a free port of 127.0.0.1, serving the sample campaign.
    std::string StartServer() {
        const std::string build = MERRYLARKS_BUILD_DIR;
        // Port 0 lets the system choose a free port, so the address is not known in advance and
        // has to be read from the server's output.
        server_ = std::make_unique<testing_support::ChildProcess>(
            build + "/merrylarks-adserver",
            std::vector<std::string>{"--port", "0", "--campaign", build + "/AdCampaign",
                                     "--database", (folder_.Path() / "ads.sqlite3").string()},
            folder_.Path());
        const std::string mark = "listening on ";
        // The newline is part of the condition because output arrives in pieces: an address ending
        // in ":8123" could so far have come in as ":81".
        const auto listening = [&] {
            const std::string& out = server_->Output();
            const std::size_t at = out.find(mark);
            return at != std::string::npos && out.find('\n', at) != std::string::npos;
        };
        if (!server_->WaitFor(listening, 30)) {
            // ASSERT macros return without a value and cannot be used in a method that returns a
            // string, so the failure is recorded and an empty address handed back.
            ADD_FAILURE() << "the ad server did not start: " << server_->Output();
            return "";
        }
        const std::string& out = server_->Output();
        const std::size_t at = out.find(mark) + mark.size();
        // Takes what stands between the mark and the end of that line.
        return out.substr(at, out.find('\n', at) - at);
    }

    // Order matters here. The server must be running before its address is known, and the address,
    // picture decoder and screen size must be set before Build, since the scene starts from them.
    // The manager instance exists once the scene is built.
    MoreGamesManager& OpenFromTheMainMenu(int width, int height) {
        const std::string host = StartServer();
        GetWWW::SetImageDecoder(sdl::DecodePicture);
        HouseAdsManager::server = host;
        UseScreen(width, height);
        Build();
        ToMainMenu();
        // Keys are pressed from inside the loop's input step, so they arrive at the point of a
        // frame where real input would.
        world.Backend().Loop().SetInputStep([this] {
            for (engine::KeyCode key : pending_) {
                engine::Input::KeyPressed(key);
            }
            pending_.clear();
        });
        engine::SceneObject* button = world.Find("UI/MainMenu/Footer/ButtonMoreGames");
        EXPECT_NE(button, nullptr);
        // The button stays hidden until the list has been read, so waiting for it is also waiting
        // for the download.
        EXPECT_TRUE(testing_support::StepUntil(world, [&] { return button->ActiveSelf(); }));
        world.Step();
        Click(button->Find("Frame")->GetComponent<toolkit::Button>());
        return *MoreGamesManager::Instance();
    }
    // One frame sees the key go down and the next sees it released, which keeps a second Press of
    // the same key a fresh one.
    void Press(engine::KeyCode key) {
        pending_.push_back(key);
        world.Step();
        engine::Input::KeyReleased(key);
        world.Step();
    }
    // Turns the middle of a canvas box into a screen point. The canvas counts y down from the top
    // after scaling and the tap counts it up from the bottom: on a screen 1280 high, at scale 1, a
    // box with y 100 and height 60 has its middle at 130 and is tapped at 1150.
    void TapCanvas(engine::SceneObject& object) {
        const auto* canvas = object.GetComponentInParent<toolkit::canvas::Canvas>();
        const toolkit::canvas::Rect r = object.GetComponent<toolkit::canvas::Box>()->CanvasRect();
        const float s = canvas->ScaleFactor();
        TapAt({(r.x + r.width / 2) * s, world.Facts().screenHeight - (r.y + r.height / 2) * s});
        world.Step();
    }
    void Check(int width, int height, const char* shown, const char* hidden);
};

// Walks through opening, contents, pictures, install and closing for one screen size. The last two
// arguments name the container that must be up and the one that must stay down.
void MoreGamesInAppTest::Check(int width, int height, const char* shown, const char* hidden) {
    MoreGamesManager& manager = OpenFromTheMainMenu(width, height);
    engine::SceneObject& container = *world.Find(std::string("MoreGames/") + shown);
    ASSERT_TRUE(container.ActiveInHierarchy());
    EXPECT_FALSE(world.Find(std::string("MoreGames/") + hidden)->ActiveInHierarchy());
    MoreGameContent& layout = *container.GetComponent<MoreGameContent>();
    EXPECT_EQ(layout._featuredBanner->_nameField->text, "Marble Meadow");
    // Must stop here on a wrong count, since the entries are indexed next.
    ASSERT_EQ(layout.ContentBanners().size(), 2u);
    EXPECT_EQ(layout.ContentBanners()[0]->_nameField->text, "Lantern Riddles");
    EXPECT_EQ(layout.ContentBanners()[1]->_nameField->text, "Kettle Words");
    EXPECT_EQ(layout.ContentBanners()[1]->_installButtonText->text, "Get it");

    // The pictures arrive while it is open.
    const auto pictured = [&] {
        bool all = layout._featuredBanner->_backgroundImg->GetPicture() &&
                   layout._featuredBanner->_iconImg->GetPicture();
        for (const auto& banner : layout.ContentBanners()) {
            all = all && banner->_iconImg->GetPicture();
        }
        return all;
    };
    ASSERT_TRUE(testing_support::StepUntil(world, pictured));

    // Nothing behind it takes a tap; its install button asks for the store page.
    const ScreenRect card = RectOf(*gumption->Owner().GetComponent<toolkit::Widget>());
    TapAt({(card.left + card.right) / 2, (card.top + card.bottom) / 2});
    world.Step();
    EXPECT_TRUE(mainMenu->ActiveInHierarchy());
    EXPECT_TRUE(container.ActiveInHierarchy());
    // The first small banner is Lantern Riddles, so its id is the one expected in the store
    // address.
    TapCanvas(*layout.SmallBanners()[0]->Find("Install"));
    ASSERT_FALSE(engine::Platform::Current().OpenedUrls().empty());
    EXPECT_EQ(engine::Platform::Current().OpenedUrls().back(),
              "https://play.google.com/store/apps/details?id=com.fernlake.lanternriddles"
              "&referrer=merrylarks");

    // Escape closes it as its close button does; the main menu takes taps again.
    Press(engine::KeyCode::Escape);
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_FALSE(container.ActiveInHierarchy());
    EXPECT_TRUE(mainMenu->ActiveInHierarchy());
    Click(gumption);
    EXPECT_FALSE(mainMenu->ActiveInHierarchy());
}

}  // namespace

TEST_F(MoreGamesInAppTest, OpensFromTheMainMenuOnATallScreen) {
    Check(720, 1280, "Portrait", "Landscape");
}

TEST_F(MoreGamesInAppTest, OpensFromTheMainMenuOnAWideScreen) {
    Check(1280, 720, "Landscape", "Portrait");
}

// The device turns while the pop-up is open: it moves to the other shape's container and back,
// and once closed neither container is left up, and the menu behind takes taps again.
TEST_F(MoreGamesInAppTest, ARotationWhileOpenLeavesNoStrayPopUp) {
    MoreGamesManager& manager = OpenFromTheMainMenu(720, 1280);
    engine::SceneObject& portrait = *world.Find("MoreGames/Portrait");
    engine::SceneObject& landscape = *world.Find("MoreGames/Landscape");
    ASSERT_TRUE(portrait.ActiveInHierarchy());

    engine::Platform::Current().Rotate();
    // The pop-up changes container while frames run, so nothing is checked until two have passed.
    world.Step();
    world.Step();
    EXPECT_TRUE(manager.IsOpen());
    EXPECT_TRUE(landscape.ActiveInHierarchy());
    EXPECT_FALSE(portrait.ActiveInHierarchy());

    engine::Platform::Current().Rotate();
    world.Step();
    world.Step();
    ASSERT_TRUE(portrait.ActiveInHierarchy());
    EXPECT_FALSE(landscape.ActiveInHierarchy());
    // Taken from the portrait container, which is up again after the second turn.
    engine::SceneObject* close = portrait.Find("Panel/ButtonClose");
    ASSERT_NE(close, nullptr);
    TapCanvas(*close);
    world.Step();
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_FALSE(portrait.ActiveInHierarchy());
    EXPECT_FALSE(landscape.ActiveInHierarchy());

    // Turning again after it closed brings nothing back.
    engine::Platform::Current().Rotate();
    world.Step();
    world.Step();
    EXPECT_FALSE(portrait.ActiveInHierarchy());
    EXPECT_FALSE(landscape.ActiveInHierarchy());
    // A button of the menu works again, so no invisible part of the pop-up is still taking the
    // input.
    Click(gumption);
    EXPECT_FALSE(mainMenu->ActiveInHierarchy());
}
