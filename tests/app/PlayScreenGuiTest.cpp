// What the interface's shared services add to the play screen, as it is painted: the "+1" /
// "-1" that rises under the heart as a game is kept or let go (tall and wide, in each
// language), and the next-games list that opens on the game playing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/ScreensFixture.h"
#include "engine/store/PreferenceStore.h"
#include "gui/GuiBase.h"
#include "gui/TextAnimation.h"

namespace screens_test {
namespace {

struct Case {
    const char* language;
    int width;
    int height;
};

class FavouriteTextTest : public ScreensFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        UseScreen(GetParam().width, GetParam().height);
        engine::PreferenceStore::SetString("Language", GetParam().language);
    }

    // Pixels inside `rect` that change when `label` is made transparent.
    int PaintedPixels(toolkit::Label& label, const ScreenRect& rect) {
        int inside = 0;
        for (const auto& [x, y] : PixelsPaintedBy(label)) {
            inside += rect.Contains(x + 0.5f, y + 0.5f) ? 1 : 0;
        }
        return inside;
    }

    void ExpectRisingUnderTheHeart(const char* shown) {
        SCOPED_TRACE(shown);
        const ScreenRect heart = RectOf(*favButton->Owner().GetComponent<toolkit::Widget>());
        ASSERT_FALSE(GuiBase::floatingTextList.empty());
        TextAnimation& text = *GuiBase::floatingTextList.back();
        toolkit::Label& label = *text.textLabel;
        EXPECT_EQ(label.Text(), shown);
        const ScreenRect at = RectOf(label);
        const float heartMiddle = (heart.left + heart.right) / 2;
        EXPECT_TRUE(at.left < heartMiddle && heartMiddle < at.right) << at << " under " << heart;
        EXPECT_GE(at.top, (heart.top + heart.bottom) / 2) << at << " below the heart " << heart;
        EXPECT_GE(at.left, 0) << at;
        EXPECT_LE(at.right, world.Facts().screenWidth) << at;
        EXPECT_GT(PaintedPixels(label, at), 150) << "the text is painted at " << at;
        // Gone a second later, and no longer painted.
        world.Advance(1.1);
        EXPECT_TRUE(text.IsIdle());
        EXPECT_EQ(PaintedPixels(label, at), 0);
    }
};

TEST_P(FavouriteTextTest, KeepingAndLettingGoShowPlusOneAndMinusOne) {
    OpenWhatIf();
    world.Step(30);
    EXPECT_TRUE(GuiBase::floatingTextList.empty());
    Click(favButton);
    world.Advance(0.25);
    ExpectRisingUnderTheHeart("+1");
    Click(favButton);
    world.Advance(0.25);
    ExpectRisingUnderTheHeart("-1");
    EXPECT_EQ(GuiBase::floatingTextList.size(), 1u) << "the idle text is reused";
}

INSTANTIATE_TEST_SUITE_P(Languages, FavouriteTextTest,
                         ::testing::Values(Case{"English", 720, 1280}, Case{"Latvian", 720, 1280},
                                           Case{"Russian", 720, 1280}, Case{"English", 1280, 720},
                                           Case{"Latvian", 1280, 720}, Case{"Russian", 1280, 720}),
                         [](const auto& info) {
                             return std::string(info.param.language) +
                                    (info.param.width > info.param.height ? "Wide" : "Tall");
                         });

class NextGamesTest : public ScreensFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override { UseScreen(GetParam().width, GetParam().height); }

    engine::SceneObject* PlayingEntry() {
        for (engine::SceneObject* entry : Entries(nextGrid)) {
            if (EntryItem(*entry).Data() == player->LoadedGame()) {
                return entry;
            }
        }
        return nullptr;
    }
    void PlayFromList(engine::SceneObject& entry) {
        Click(EntryButton(entry));
        world.Step(2);
        ASSERT_EQ(PlayingEntry(), &entry);
        if (!nextViewWidget->ActiveSelf()) {
            Click(nextGamesButton);
        }
        world.Step(10);
    }
    ScreenRect RowOf(engine::SceneObject& entry) {
        return RectOf(*entry.Find("Row/Frame")->GetComponent<toolkit::Widget>());
    }
};

TEST_P(NextGamesTest, TheListOpensOnTheGamePlayingAndStopsAtItsEnds) {
    OpenWhatIf();  // the ninth of its list
    Click(nextGamesButton);
    world.Step(5);
    const ScreenRect window = ClipOf(*nextView);
    engine::SceneObject* playing = PlayingEntry();
    ASSERT_NE(playing, nullptr);
    const ScreenRect row = RowOf(*playing);
    EXPECT_NEAR((row.top + row.bottom) / 2, (window.top + window.bottom) / 2, 1.0)
        << row << " in " << window;

    // A game started from the list: the text shows again, and the list, opened once more,
    // is on that game. The first and last games cannot sit in the middle: the list stops at
    // its ends.
    engine::SceneObject& first = *Entries(nextGrid).front();
    PlayFromList(first);
    const ScreenRect firstRow = RowOf(first);
    EXPECT_GE(firstRow.top, window.top - 0.5f) << firstRow << " in " << window;
    EXPECT_LE(firstRow.top, window.top + 30) << "no gap above the list's start";

    engine::SceneObject& last = *Entries(nextGrid).back();
    PlayFromList(last);
    const ScreenRect lastRow = RowOf(last);
    EXPECT_LE(lastRow.bottom, window.bottom + 0.5f) << lastRow << " in " << window;
    EXPECT_GE(lastRow.bottom, window.bottom - 30) << "no gap below the list's end";
}

INSTANTIATE_TEST_SUITE_P(Shapes, NextGamesTest,
                         ::testing::Values(Case{"English", 720, 1280}, Case{"English", 1280, 720}),
                         [](const auto& info) {
                             return std::string(info.param.width > info.param.height ? "Wide"
                                                                                     : "Tall");
                         });

}  // namespace
}  // namespace screens_test
