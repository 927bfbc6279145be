// The play screen as it is painted, tall and wide: the game text stays in its frame between
// the header and the player at every moment of a track and under a finger drag, so the
// controls stay in sight and take their own taps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ScreensFixture.h"

namespace screens_test {
namespace {

struct Shape {
    const char* name;
    int width;
    int height;
};

class PlayScreenPaintTest : public ScreensFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { UseScreen(GetParam().width, GetParam().height); }

    // The controls around the text, with their places on the screen.
    std::vector<std::pair<std::string, ScreenRect>> Controls() {
        std::vector<std::pair<std::string, ScreenRect>> controls;
        for (const Ref<toolkit::Button>* button :
             {&playButton, &nextGamesButton, &playOptions, &playBack, &favButton}) {
            controls.emplace_back((*button)->Owner().Path(),
                                  RectOf(*(*button)->Owner().GetComponent<toolkit::Widget>()));
        }
        controls.emplace_back("slider", RectOf(*slider->Owner().GetComponent<toolkit::Widget>()));
        controls.emplace_back("time", RectOf(*time));
        controls.emplace_back("title", RectOf(*title));
        return controls;
    }

    // The pixels the game text paints: the screen with the text, against the same screen with
    // the text made transparent. Only while nothing else moves (the track paused or stopped).
    struct TextPixels {
        int inside = 0;
        int outside = 0;
        std::string firstOutside;
    };
    TextPixels PaintedText(const ScreenRect& frame) {
        world.Step(30);  // presses and springs settle
        const std::vector<std::pair<int, int>> painted = PixelsPaintedBy(*text);
        world.Step();
        TextPixels pixels;
        // Inside the frame, give or take its edge pixels.
        const ScreenRect edge{frame.left - 1, frame.top - 1, frame.right + 1, frame.bottom + 1};
        for (const auto& [x, y] : painted) {
            if (edge.Contains(x + 0.5f, y + 0.5f)) {
                ++pixels.inside;
            } else if (pixels.outside++ == 0) {
                pixels.firstOutside = std::to_string(x) + "," + std::to_string(y);
            }
        }
        return pixels;
    }

    // The text's window is where the screen put it, and the text paints inside it only.
    void ExpectTextInItsFrame(const ScreenRect& frame, const char* moment) {
        SCOPED_TRACE(moment);
        const ScreenRect window = ClipOf(*textView);
        EXPECT_NEAR(window.top, frame.top, 0.5) << window;
        EXPECT_NEAR(window.bottom, frame.bottom, 0.5) << window;
        const TextPixels pixels = PaintedText(frame);
        EXPECT_GT(pixels.inside, 2000) << "the text is painted";
        EXPECT_EQ(pixels.outside, 0)
            << "text painted outside " << frame << ", first at " << pixels.firstOutside;
    }
};

TEST_P(PlayScreenPaintTest, TheTextStaysInItsFrameFromTheStartToTheEndOfATrack) {
    OpenWhatIf();
    const ScreenRect frame = ClipOf(*textView);
    for (const auto& [name, rect] : Controls()) {
        EXPECT_FALSE(frame.Overlaps(rect)) << name << " at " << rect << " under the text " << frame;
    }
    ExpectTextInItsFrame(frame, "0 s");

    Click(playButton);
    PlayOn(45);
    ASSERT_TRUE(SoundManager::IsMusicPlaying());
    ASSERT_GT(textView->DragAmount().y, 0.1f) << "the spoken sentence was brought up";
    Click(playButton);  // the play button takes its own tap: it pauses, it does not seek
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
    EXPECT_NEAR(SoundManager::MusicTime(), 45, 0.1);
    EXPECT_EQ(playButton->NormalSprite(), MusicPlayer::BUTTON_PLAY_ICON);
    ExpectTextInItsFrame(frame, "45 s, paused");

    Click(playButton);
    PlayOn(player->audioClip->Length() - 45 - 0.5);
    ASSERT_TRUE(SoundManager::IsMusicPlaying());
    ASSERT_GT(textView->DragAmount().y, 0.9f) << "the last sentence in sight";
    PlayOn(1);
    ASSERT_EQ(playButton->NormalSprite(), MusicPlayer::BUTTON_REPLAY_ICON);
    ExpectTextInItsFrame(frame, "the end");
}

TEST_P(PlayScreenPaintTest, AFingerDragMovesTheTextUnderItsFrame) {
    OpenWhatIf();
    const ScreenRect frame = ClipOf(*textView);
    const float x = (frame.left + frame.right) / 2;
    DragOnScreen({x, frame.bottom - 40}, {x, frame.top + 40});
    world.Advance(2);  // the fling runs out
    EXPECT_GT(textView->DragAmount().y, 0.1f) << "the text moved";
    ExpectTextInItsFrame(frame, "dragged up");
    const double before = SoundManager::MusicTime();
    Click(playButton);
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
    EXPECT_NEAR(SoundManager::MusicTime(), before, 0.05) << "a tap on play does not seek";
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlayScreenPaintTest,
                         ::testing::Values(Shape{"Tall", 720, 1280}, Shape{"Wide", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screens_test
