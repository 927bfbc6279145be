// The main controller on the headless world: the start-up order, the start screen giving way
// to the main menu, every navigation handler's events and screens, the favourite count.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/ScreensFixture.h"
#include "app/Session.h"
#include "catalogue/Config.h"
#include "engine/analytics/AnalyticsKit.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "toolkit/LocalizationTable.h"

namespace screens_test {
namespace {

using engine::AnalyticsKit;
using Screens = std::vector<std::string>;
using Names = std::vector<std::string>;

// Drives the main controller in a headless world, frame by frame and tap by tap, and judges it by
// what it leaves behind: visible screens, reported events, stored values and log lines. Fixture
// tests put their preferences in the store first and then call Build, because the controller reads
// them while it starts. After that world.Step and world.Advance move the clock, and ToMainMenu
// carries a test past the start screen. The plain tests make worlds of their own, one for start-up
// from differing stores and one for the wording of the count.
class MainScreenTest : public ScreensFixture {};

TEST_F(MainScreenTest, StartsTheAppBeforeTheFirstFrameAndOpensTheMainMenuAfterTwoSeconds) {
    // Each kind is followed by its game ids, every name closed by '#', and kinds are parted by
    // ':'. Here two Imagination games and one Gumption game make the "3 games" expected below. The
    // value has to be stored before Build, since the label is checked before a frame has run.
    engine::PreferenceStore::SetString("FavDict",
                                       "Imagination#WhatIf#GameQuestions#:Gumption#TheSilentGame#");
    engine::PreferenceStore::SetInt("SoundMute", 0);  // left muted by the last run's play menu
    Build();

    // Before any frame: catalogue, favourites and language are there, only the start screen.
    EXPECT_EQ(UIMainScreen::instance.Get(), main.Get());
    EXPECT_EQ(Config::ListByType(GameType::Gumption)->size(), 12u);
    EXPECT_EQ(toolkit::LocalizationTable::Language(), "English");
    EXPECT_EQ(VisibleScreens(), Screens{"Start"});
    EXPECT_EQ(favoriteCount->Text(), "3 games");
    EXPECT_FALSE(AnalyticsKit::IsInitialized());
    EXPECT_EQ(AnalyticsKit::Activations(), 0);

    world.Step();  // the kit answers on the first frame and the app is activated
    EXPECT_TRUE(AnalyticsKit::IsInitialized());
    EXPECT_EQ(AnalyticsKit::Activations(), 1);
    EXPECT_FALSE(SoundManager::SoundMute()) << "the effects are heard again from the first frame";
    // The stored number runs opposite to its key: 1 goes with audible effects, 0 with silenced
    // ones. The default of -1 makes a missing key fail the check.
    EXPECT_EQ(engine::PreferenceStore::GetInt("SoundMute", -1), 1);

    // One step and 1.8 seconds stay just short of two seconds, and the 0.3 below crosses the line.
    // Checking both sides pins the length of the delay, not only that the menu opens at some time.
    world.Advance(1.8);
    EXPECT_EQ(VisibleScreens(), Screens{"Start"});
    EXPECT_TRUE(Events().empty());
    world.Advance(0.3);
    EXPECT_EQ(VisibleScreens(), Screens{"MainMenu"});
    EXPECT_EQ(Events(), (Names{"Event-OnBtnClickToWelcomeMenu", "Event-OnBtnClickToMainMenu"}));
    EXPECT_TRUE(main->startScreenPassed);
    EXPECT_TRUE(world.Log().Has("Logging event: Event-OnBtnClickToMainMenu"));
}

TEST_F(MainScreenTest, LeavingTheStartScreenEarlyLeavesTheTimedCallOnlyItsEvent) {
    Build();
    world.Advance(1.0);
    Click(startSkip);
    EXPECT_EQ(VisibleScreens(), Screens{"MainMenu"});
    Click(creditsButton);
    world.Advance(1.5);  // the timed call comes now and changes nothing
    EXPECT_EQ(VisibleScreens(), Screens{"Credits"});
    // The skip tap reports the first two names and the credits tap the third. The last is the
    // timed call, which reports its own event, but with the start screen already passed it neither
    // reports the main menu again nor pulls the player out of the credits.
    EXPECT_EQ(Events(), (Names{"Event-OnBtnClickToWelcomeMenu", "Event-OnBtnClickToMainMenu",
                               "Event-OnBtnClickCredits", "Event-OnBtnClickToWelcomeMenu"}));
}

TEST(MainScreenStartTest, ChoosesTheInterfaceLanguageAndCountsTheStoredFavourites) {
    struct Case {
        const char* storedLanguage;  // nullptr: nothing stored
        engine::SystemLanguage device;
        const char* favDict;
        const char* language;
        const char* count;
    };
    // A stored language the app has wins over the device's, as in the second row. French is not
    // usable, so the third row falls back to the Russian device, and a German device with nothing
    // stored ends at Latvian. The third row's favourites add up across the kinds: 2 + 2 + 1 = 5.
    const Case cases[] = {
        {nullptr, engine::SystemLanguage::German, "", "Latvian", "0 spēles"},
        {"Russian", engine::SystemLanguage::English, "Education#WhereHeLives#", "Russian",
         "1 игра"},
        {"French", engine::SystemLanguage::Russian,
         "Imagination#WhatIf#GameQuestions#:Gumption#TheSilentGame#HowMuchWas#:Education#"
         "RiddleWords#",
         "Russian", "5 игр"},
        // Stored favourites the app never writes: start-up goes on with what reads.
        {nullptr, engine::SystemLanguage::English, "Nonsense#WhatIf#:Gumption#NoSuchGame#",
         "English", "0 games"},
        {nullptr, engine::SystemLanguage::Latvian, "###::#", "Latvian", "0 spēles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.favDict);
        // Each row needs a fresh world. The fourth row stores no language and expects English,
        // which would fail if the Russian kept by the third row were still in the store.
        testing_support::HeadlessWorld caseWorld;
        if (c.storedLanguage) {
            engine::PreferenceStore::SetString("Language", c.storedLanguage);
        }
        engine::PreferenceStore::SetString("FavDict", c.favDict);
        caseWorld.Facts().systemLanguage = c.device;
        // A bare controller with only its count label: every other reference may be missing.
        auto& object = caseWorld.GetScene().CreateRoot("Controller");
        auto& label = object.CreateChild("Count").AddComponent<toolkit::Label>();
        // The controller is put together outside the scene, because AdoptChild is what starts it.
        // The label must be set by then: the count is checked straight afterwards, with no frame
        // in between.
        auto controller = std::make_unique<engine::SceneObject>("Main");
        controller->AddComponent<UIMainScreen>()._menuFavoriteGameCountLabel = label;
        object.AdoptChild(std::move(controller));
        EXPECT_EQ(toolkit::LocalizationTable::Language(), c.language);
        // The chosen language is also written back, so a missing or unusable stored value is
        // replaced at the first start.
        EXPECT_EQ(engine::PreferenceStore::GetString("Language"), c.language);
        EXPECT_EQ(label.Text(), c.count);
        // Runs past the two-second call as well, so that the missing screens are met there and not
        // only at start-up.
        caseWorld.Advance(2.5);
    }
}

TEST(GamesCountTextTest, TheCountTakesTheFormItsNumberTakesInEachLanguage) {
    testing_support::HeadlessWorld world;
    struct Case {
        int count;
        const char* english;
        const char* latvian;
        const char* russian;
    };
    // English has a singular for 1 alone. Latvian uses it for numbers ending in 1 except those
    // ending in 11, so 21 and 101 take it and 111 does not. Russian has three forms: 1, 21 and 101
    // take the first, endings 2 to 4 the second, and the rest the third, with 11 to 14 always in
    // the third.
    const Case cases[] = {
        {0, "0 games", "0 spēles", "0 игр"},         {1, "1 game", "1 spēle", "1 игра"},
        {2, "2 games", "2 spēles", "2 игры"},        {4, "4 games", "4 spēles", "4 игры"},
        {5, "5 games", "5 spēles", "5 игр"},         {11, "11 games", "11 spēles", "11 игр"},
        {12, "12 games", "12 spēles", "12 игр"},     {14, "14 games", "14 spēles", "14 игр"},
        {21, "21 games", "21 spēle", "21 игра"},     {22, "22 games", "22 spēles", "22 игры"},
        {25, "25 games", "25 spēles", "25 игр"},     {38, "38 games", "38 spēles", "38 игр"},
        {101, "101 games", "101 spēle", "101 игра"}, {111, "111 games", "111 spēles", "111 игр"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (const auto& [language, text] :
             {std::pair{"English", c.english}, std::pair{"Latvian", c.latvian},
              std::pair{"Russian", c.russian}}) {
            // GamesCountText is given only the number and takes its wording from the table's
            // current language, so the language has to be set before each call.
            toolkit::LocalizationTable::SetLanguage(language);
            EXPECT_EQ(UIMainScreen::GamesCountText(c.count), text) << language;
        }
    }
}

// Every navigation handler through its button, in a walk over the app: the events each tap
// reports and the screens it leaves.
TEST_F(MainScreenTest, EveryNavigationReportsItsEventsAndShowsItsScreen) {
    Build();
    ToMainMenu();
    // One tap and what must follow it: only the events added by that tap, and the full list of
    // screens visible afterwards.
    struct Step {
        const char* what;
        std::function<void()> tap;
        Names events;
        Screens screens;
    };
    // The entry is looked up when the step runs. While the table is being built no kind has been
    // opened yet, so the entry cannot be fetched in advance.
    const auto entry = [this](int index) {
        return [this, index] { Click(&EntryButton(*Entries(selectionGrid)[index])); };
    };
    // Holds the button by reference, so it must outlive the table of steps, as the fixture's
    // members do.
    const auto tap = [this](Ref<toolkit::Button>& button) {
        return [this, &button] { Click(button); };
    };
    // The order matters: each step starts on the screen the one before it left. Entry indexes
    // count from 0, which is why the fourth entry is entry(3) and reports "PlayMenu-Gumption-3".
    const Step steps[] = {
        {"Gumption",
         tap(gumption),
         {"Click-ButtonGumption", "Event-OnBtnClickPlayGumption", "PlayGame-Gumption"},
         {"Selection"}},
        {"fourth entry", entry(3), {"Event-OnBtnClickPlayMenu", "PlayMenu-Gumption-3"}, {"Play"}},
        {"play",
         tap(playButton),
         {"Event-OnBtnClickPlayMusic", "PlayMusic-config.TrackId_PlayingWithLetters"},
         {"Play"}},
        {"back to the list", tap(playBack), {"Event-OnBtnClickBackToSelectionMenu"}, {"Selection"}},
        {"options over the list",
         tap(selectionOptions),
         {"Event-OnBtnClickOptions"},
         {"Selection", "Settings"}},
        {"close the settings", tap(settingsClose), {}, {"Selection"}},
        {"back to the menu", tap(selectionBack), {"Event-OnBtnClickBackToMainMenu"}, {"MainMenu"}},
        {"Imagination",
         tap(imagination),
         {"Click-ButtonImagination", "Event-OnBtnClickPlayImagination", "PlayGame-Imagination"},
         {"Selection"}},
        {"back", tap(selectionBack), {"Event-OnBtnClickBackToMainMenu"}, {"MainMenu"}},
        {"Education",
         tap(education),
         {"Click-ButtonEducation", "Event-OnBtnClickPlayEducation", "PlayGame-Education"},
         {"Selection"}},
        {"back", tap(selectionBack), {"Event-OnBtnClickBackToMainMenu"}, {"MainMenu"}},
        {"Favourites",
         tap(favorite),
         {"Click-ButtonFavorite", "Event-OnBtnClickPlayFavorite", "PlayGame-Favorite"},
         {"Selection"}},
        {"back", tap(selectionBack), {"Event-OnBtnClickBackToMainMenu"}, {"MainMenu"}},
        {"credits", tap(creditsButton), {"Event-OnBtnClickCredits"}, {"Credits"}},
        {"back from credits",
         tap(creditsBack),
         {"Event-OnBtnClickBackFromCreditsMenu"},
         {"MainMenu"}},
        {"options over the menu",
         tap(options),
         {"Event-OnBtnClickOptions"},
         {"MainMenu", "Settings"}},
        // The settings' cover keeps taps off the menu below: a key, say, calls the controller.
        {"a kind with the settings open",
         [this] { main->OnBtnClickPlayEducation(); },
         {"Event-OnBtnClickPlayEducation", "PlayGame-Education"},
         {"Selection"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Marks where the event list stands, so that Events(before) returns this step's events
        // alone.
        const std::size_t before = AnalyticsKit::Events().size();
        step.tap();
        EXPECT_EQ(Events(before), step.events);
        EXPECT_EQ(VisibleScreens(), step.screens);
    }
    EXPECT_EQ(Session::selectedGameType, GameType::Education);
    for (const char* line :
         {"Press OnBtnClickCredits!", "Press OnBtnClickBackFromCreditsMenu!",
          "Press OnBtnClickOptions!", "Press OnBtnClickPlayMusic!", "UISettingsScreen.Close()"}) {
        EXPECT_TRUE(world.Log().Has(line)) << line;
    }
    // Whatever was tapped, the kit receives the same event name, no sum and a single parameter.
    // The names compared in the steps are therefore not the kit's own event names.
    for (const auto& event : AnalyticsKit::Events()) {
        EXPECT_EQ(event.name, "fb_mobile_spent_credits");
        EXPECT_FALSE(event.valueToSum);
        EXPECT_EQ(event.parameters.size(), 1u);
    }
}

TEST_F(MainScreenTest, TheEffectsAreSilentOnThePlayMenuAndAudibleBackOnlyWhenTheyAreOn) {
    Build();
    ToMainMenu();
    OpenGame(GameType::Imagination, 0);
    EXPECT_TRUE(SoundManager::SoundMute());
    Click(playBack);
    EXPECT_FALSE(SoundManager::SoundMute());

    Click(selectionOptions);
    Click(soundButton->buttonSound);  // sounds off: disabled and muted
    Click(settingsClose);
    // Goes into a play menu and back once more, now with the sounds switched off. The same return
    // that unmuted the effects above must this time leave them muted, and the stored 0 must
    // survive the trip.
    Click(&EntryButton(*Entries(selectionGrid)[1]));
    Click(playBack);
    EXPECT_TRUE(SoundManager::SoundMute()) << "a disabled channel stays muted";
    EXPECT_EQ(engine::PreferenceStore::GetInt("SoundMute", -1), 0);
}

TEST_F(MainScreenTest, TheKitHidingTheAppStopsGameTime) {
    Build();
    world.Step();
    AnalyticsKit::NotifyGameShown(false);
    EXPECT_EQ(engine::Time::Scale(), 0);
    const double before = engine::Time::GameTime();
    world.Advance(5);
    EXPECT_EQ(engine::Time::GameTime(), before);
    EXPECT_EQ(VisibleScreens(), Screens{"Start"}) << "the start screen's timer waits too";
    AnalyticsKit::NotifyGameShown(true);
    EXPECT_EQ(engine::Time::Scale(), 1);
    // The start screen's delay counts game time. The frame before hiding and these 2.1 seconds
    // pass the two-second mark, while the five seconds spent hidden added nothing.
    world.Advance(2.1);
    EXPECT_EQ(VisibleScreens(), Screens{"MainMenu"});
}

}  // namespace
}  // namespace screens_test
