// The app's screens follow a new size or a turn of the device while a track plays: laid out
// once in the frame that saw the change, the notification again a frame later, the edge
// controls inside the new safe area, and the track playing on.
#include <gtest/gtest.h>

#include "app/ScreensFixture.h"
#include "app/scene/ScreenLayout.h"
#include "audio/SoundManager.h"
#include "gui/UIOptimizedAnchor.h"
#include "toolkit/Root.h"

namespace screens_test {
namespace {

class ScreenFollowTest : public ScreensFixture {
protected:
    scene::ScreenLayout& Layout() { return *world.Find("UI")->GetComponent<scene::ScreenLayout>(); }
    // The edge controls of the play screen and the text's window between them.
    void ExpectPlayScreenFits(const ScreenRect& safe) {
        const ScreenRect back =
            RectOf(*playBack->Owner().GetComponentInChildren<toolkit::Widget>());
        const ScreenRect play =
            RectOf(*playButton->Owner().GetComponentInChildren<toolkit::Widget>());
        const ScreenRect window = ClipOf(*textView);
        for (const ScreenRect& rect : {back, play}) {
            EXPECT_GE(rect.left, safe.left) << rect;
            EXPECT_GE(rect.top, safe.top) << rect;
            EXPECT_LE(rect.right, safe.right) << rect;
            EXPECT_LE(rect.bottom, safe.bottom) << rect;
            EXPECT_FALSE(rect.Overlaps(window)) << rect << " on the text's window " << window;
        }
        EXPECT_GT(window.bottom - window.top, 150) << window;
    }
};

TEST_F(ScreenFollowTest, ATurnWhileATrackPlaysIsLaidOutInItsFrameAndTheTrackPlaysOn) {
    UseScreen(720, 1280);
    // A notch at the top, rounded corners at the bottom.
    world.Facts().safeArea = {0, 40, 720, 1280 - 40 - 90};
    OpenWhatIf();
    Click(playButton);
    PlayOn(2);
    ASSERT_TRUE(SoundManager::IsMusicPlaying());
    const double before = SoundManager::MusicTime();
    const int layouts = Layout().LayoutCount();
    int notified = 0;
    const engine::ScopedConnection counting =
        UIOptimizedAnchor::ScreenResized().Connect([&] { ++notified; });

    world.Backend().Rotate();
    world.Step();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(Layout().LayoutCount(), layouts + 1);
    EXPECT_EQ(toolkit::Root::All().front()->VirtualSize().y, 960);
    // The notch is on the left now: 90 pixels, the corners 40 on the right.
    ExpectPlayScreenFits({90, 0, 1280 - 40, 720});
    world.Step();
    EXPECT_EQ(notified, 2);  // the repeat, a frame later
    EXPECT_EQ(Layout().LayoutCount(), layouts + 1) << "laid out once for one change";

    PlayOn(1);
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
    EXPECT_GT(SoundManager::MusicTime(), before + 0.9);

    // And back upright, the notch on top again.
    world.Backend().Rotate();
    world.Step();
    EXPECT_EQ(world.Facts().screenWidth, 720);
    ExpectPlayScreenFits({0, 90, 720, 1280 - 40});
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
}

TEST_F(ScreenFollowTest, EveryScreenFitsAWindowResizedToAShortWideShape) {
    UseScreen(720, 1280);
    Build();
    ToMainMenu();
    world.Facts().screenWidth = 1400;
    world.Facts().screenHeight = 600;
    world.Step();
    const float pixels = toolkit::Root::All().front()->PixelScale();
    EXPECT_FLOAT_EQ(pixels, 600.0f / 960);
    // The cards shrink into the room between header and footer.
    for (const Ref<toolkit::Button>& card : {gumption, favorite}) {
        const ScreenRect rect = RectOf(*card->Owner().GetComponentInChildren<toolkit::Widget>());
        EXPECT_GE(rect.top, 0) << rect;
        EXPECT_LE(rect.bottom, 600) << rect;
    }
    const ScreenRect credits =
        RectOf(*creditsButton->Owner().GetComponentInChildren<toolkit::Widget>());
    EXPECT_LE(credits.bottom, 600);
    EXPECT_GT(credits.top, 600 - 200 * pixels);
}

}  // namespace
}  // namespace screens_test
