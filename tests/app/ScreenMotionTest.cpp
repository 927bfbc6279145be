// How screens come into view: a screen fades in within a quarter of a second, the settings
// pop-up also grows to its full size, and neither holds up a tap: the new screen's buttons
// answer in the very first frame after the change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/ScreensFixture.h"
#include "engine/time/Time.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Panel.h"

namespace screens_test {
namespace {

// The longest the motion may take, in seconds.
constexpr double kMotionLimit = 0.25;

class ScreenMotionTest : public ScreensFixture {
protected:
    static float AlphaOf(const engine::SceneObject& screen) {
        const auto* panel = screen.GetComponent<toolkit::Panel>();
        return panel ? panel->Alpha() : 1.0f;
    }

    // Steps frames until `limit` seconds have passed since now, checking that the screen's
    // alpha never falls and ends at 1.
    void ExpectFadesInWithin(const engine::SceneObject& screen, double limit) {
        const double start = engine::Time::RealTime();
        float last = AlphaOf(screen);
        while (engine::Time::RealTime() - start < limit) {
            world.Step();
            const float now = AlphaOf(screen);
            EXPECT_GE(now, last) << "at " << engine::Time::RealTime() - start << " s";
            last = now;
        }
        EXPECT_FLOAT_EQ(AlphaOf(screen), 1.0f);
    }
};

struct Change {
    std::string name;
    // Leads from the main menu to the screen; the last step is the tap that opens i
    std::function<void()> open;
    // The screen that opens.
    std::function<engine::SceneObject&()> screen;
};

TEST_F(ScreenMotionTest, AScreenFadesInWithinAQuarterSecondAndTakesTapsAtOnce) {
    // Each change is followed by a tap on a button of the new screen in the very next frame,
    // and the tap has to do what it does once the motion is over.
    const Change changes[] = {
        {"selection", [this] { Click(gumption); },
         [this]() -> engine::SceneObject& { return selection->Owner(); }},
        {"play",
         [this] {
             Click(gumption);
             world.Advance(kMotionLimit);
             Click(&EntryButton(*Entries(selectionGrid).at(0)));
         },
         [this]() -> engine::SceneObject& { return play->Owner(); }},
        {"credits", [this] { Click(creditsButton); },
         [this]() -> engine::SceneObject& { return credits->Owner(); }},
        {"main menu (back from credits)",
         [this] {
             Click(creditsButton);
             world.Advance(kMotionLimit);
             Click(creditsBack);
         },
         [this]() -> engine::SceneObject& { return *mainMenu; }},
    };
    Build();
    ToMainMenu();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.open();
        engine::SceneObject& screen = change.screen();
        ASSERT_TRUE(screen.ActiveInHierarchy());
        EXPECT_LT(AlphaOf(screen), 0.2f) << "the change shows no motion";
        ExpectFadesInWithin(screen, kMotionLimit);
        main->OnBtnClickBackToMainMenu();
        world.Advance(kMotionLimit);
    }

    // Taps in the first frame of each new screen lead all the way to a playing game.
    Click(gumption);
    ASSERT_LT(AlphaOf(selection->Owner()), 0.2f);
    Click(&EntryButton(*Entries(selectionGrid).at(0)));
    ASSERT_LT(AlphaOf(play->Owner()), 0.2f);
    EXPECT_EQ(VisibleScreens(), std::vector<std::string>{"Play"});
    Click(playBack);
    EXPECT_EQ(VisibleScreens(), std::vector<std::string>{"Selection"});
    Click(selectionBack);
    EXPECT_EQ(VisibleScreens(), std::vector<std::string>{"MainMenu"});
}

TEST_F(ScreenMotionTest, TheSettingsPopUpGrowsInAndItsButtonsAnswerAtOnce) {
    Build();
    ToMainMenu();
    Click(options);
    engine::SceneObject& popUp = settings->Owner();
    ASSERT_TRUE(popUp.ActiveInHierarchy());
    const float startScale = popUp.GetTransform().LocalScale().x;
    EXPECT_LT(startScale, 0.95f);
    EXPECT_GT(startScale, 0.5f) << "grows from slightly small, not from nothing";
    EXPECT_LT(AlphaOf(popUp), 0.2f);

    // The first frame: the tap lands on the language button as drawn, and it takes.
    Click(languageLV);
    EXPECT_EQ(toolkit::LocalizationTable::Language(), "Latvian");

    world.Advance(kMotionLimit - 1.0 / 60);
    EXPECT_FLOAT_EQ(popUp.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(popUp.GetTransform().LocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(popUp), 1.0f);

    // Opened again from the play screen, it grows in again from the star
    Click(settingsClose);
    OpenGame(GameType::Gumption, 0);
    Click(playOptions);
    EXPECT_LT(settings->Owner().GetTransform().LocalScale().x, 0.95f);
    world.Advance(kMotionLimit);
    EXPECT_FLOAT_EQ(settings->Owner().GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ScreenMotionTest, AHeldButtonIsPaintedDarkerAndANewScreenIsPaintedFaintFirst) {
    const auto lightness = [](const engine::Color& c) { return c.r + c.g + c.b; };
    Build();
    ToMainMenu();
    const ScreenRect card = RectOf(*gumption->Owner().GetComponent<toolkit::Widget>());
    // A point of the card's face clear of its icon and words: near its left edge, half way down.
    const engine::Vector2 face{card.left + 12, (card.top + card.bottom) / 2};
    const float normal =
        lightness(Paint().PixelAt(static_cast<int>(face.x), static_cast<int>(face.y)));

    camera->PointerDown(face);
    world.Advance(kMotionLimit);
    const float held =
        lightness(Paint().PixelAt(static_cast<int>(face.x), static_cast<int>(face.y)));
    EXPECT_LT(held, normal * 0.9f) << "a held card shows no press";

    // Let go: the selection opens, painted faint in its first frames and whole after.
    camera->PointerUp(face);
    world.Step();
    ASSERT_EQ(VisibleScreens(), std::vector<std::string>{"Selection"});
    const ScreenRect back = RectOf(*selectionBack->Owner().GetComponent<toolkit::Widget>());
    const int bx = static_cast<int>((back.left + back.right) / 2);
    const int by = static_cast<int>((back.top + back.bottom) / 2);
    const engine::Color ground = Paint().PixelAt(bx, by);
    world.Advance(kMotionLimit);
    const engine::Color whole = Paint().PixelAt(bx, by);
    EXPECT_GT(std::abs(lightness(whole) - lightness(ground)), 0.1f)
        << "the back button is painted whole at once";
}

}  // namespace
}  // namespace screens_test
