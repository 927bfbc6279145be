// The desktop's keys walk the screens as their buttons do.
#include <gtest/gtest.h>

#include <functional>

#include "app/ScreensFixture.h"
#include "app/Session.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/Input.h"

namespace screens_test {
namespace {

using engine::KeyCode;
using Screens = std::vector<std::string>;

// Keys reach the app only through the loop's input step: Press queues a key in pending_, and the
// step installed by BuildWithKeys hands it over during the next frame. A test therefore calls
// BuildWithKeys before its first Press; without it the queue is never emptied and no key arrives.
class KeyboardShortcutsTest : public ScreensFixture {
protected:
    std::vector<KeyCode> pending_;

    // The app's scene, with keys pressed in the frame's input step as a backend presses them.
    void BuildWithKeys() {
        Build();
        world.Backend().Loop().SetInputStep([this] {
            for (KeyCode key : pending_) {
                engine::Input::KeyPressed(key);
            }
            // Emptied once handed over, so a key goes down in one frame only; left in the queue,
            // it would be pressed again in every later frame.
            pending_.clear();
        });
    }

    // One frame with `key` going down in its input step, then up again.
    void Press(KeyCode key) {
        pending_.push_back(key);
        world.Step();
        // Released after the frame has run, so that frame sees the key down and a second press of
        // the same key counts as a new one, as with the LeftArrow presses in a row below.
        engine::Input::KeyReleased(key);
    }
};

TEST_F(KeyboardShortcutsTest, KeysDoWhatTheCurrentScreensButtonsDo) {
    BuildWithKeys();
    ToMainMenu();
    struct Step {
        const char* what;
        std::function<void()> act;
        Screens screens;
        const char* lastEvent;
    };
    const auto key = [this](KeyCode code) { return [this, code] { Press(code); }; };
    // The rows are one walk: each starts on the screens the row before left, so their order
    // matters. lastEvent is the newest event after the act; where a key should record nothing, it
    // repeats the row before, as with space under the open settings, where a PlayMusic event would
    // fail the row.
    const Step steps[] = {
        {"2", key(KeyCode::Alpha2), {"Selection"}, "PlayGame-Imagination"},
        {"escape", key(KeyCode::Escape), {"MainMenu"}, "Event-OnBtnClickBackToMainMenu"},
        {"4", key(KeyCode::Alpha4), {"Selection"}, "PlayGame-Favorite"},
        {"escape", key(KeyCode::Escape), {"MainMenu"}, "Event-OnBtnClickBackToMainMenu"},
        {"3", key(KeyCode::Alpha3), {"Selection"}, "PlayGame-Education"},
        {"escape", key(KeyCode::Escape), {"MainMenu"}, "Event-OnBtnClickBackToMainMenu"},
        {"1", key(KeyCode::Alpha1), {"Selection"}, "PlayGame-Gumption"},
        {"an entry",
         [this] { Click(&EntryButton(*Entries(selectionGrid)[1])); },
         {"Play"},
         "PlayMenu-Gumption-1"},
        {"space", key(KeyCode::Space), {"Play"}, "PlayMusic-config.TrackId_GuessWhatWeSee"},
        {"options",
         [this] { Click(playOptions); },
         {"Play", "Settings"},
         "Event-OnBtnClickOptions"},
        {"space under the settings",
         key(KeyCode::Space),
         {"Play", "Settings"},
         "Event-OnBtnClickOptions"},
        {"escape closes the settings", key(KeyCode::Escape), {"Play"}, "Event-OnBtnClickOptions"},
        {"escape", key(KeyCode::Escape), {"Selection"}, "Event-OnBtnClickBackToSelectionMenu"},
        {"escape", key(KeyCode::Escape), {"MainMenu"}, "Event-OnBtnClickBackToMainMenu"},
        {"credits", [this] { Click(creditsButton); }, {"Credits"}, "Event-OnBtnClickCredits"},
        {"1 off the main menu", key(KeyCode::Alpha1), {"Credits"}, "Event-OnBtnClickCredits"},
        {"escape", key(KeyCode::Escape), {"MainMenu"}, "Event-OnBtnClickBackFromCreditsMenu"},
        {"escape on the main menu",
         key(KeyCode::Escape),
         {"MainMenu"},
         "Event-OnBtnClickBackFromCreditsMenu"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(VisibleScreens(), step.screens);
        EXPECT_EQ(Events().back(), step.lastEvent);
    }
}

TEST_F(KeyboardShortcutsTest, SpacePlaysAndPausesAndTheArrowsMoveFiveSeconds) {
    BuildWithKeys();
    ToMainMenu();
    OpenGame(GameType::Imagination, 0);
    Press(KeyCode::Space);
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
    world.Advance(2);
    const double at = SoundManager::MusicTime();
    Press(KeyCode::RightArrow);
    EXPECT_NEAR(SoundManager::MusicTime(), at + 5, 0.1);
    Press(KeyCode::LeftArrow);
    Press(KeyCode::LeftArrow);
    // With `at` near 2, the right arrow led to about 7 and the first left arrow back to 2; the
    // second would give -3, so 0 is expected. The margin of 0.1 leaves room for the music playing
    // on during the presses' own frames.
    EXPECT_NEAR(SoundManager::MusicTime(), at - 5 < 0 ? 0 : at - 5, 0.1);
    Press(KeyCode::LeftArrow);  // held at the start
    EXPECT_NEAR(SoundManager::MusicTime(), 0, 0.1);
    Press(KeyCode::Space);
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
}

}  // namespace
}  // namespace screens_test
