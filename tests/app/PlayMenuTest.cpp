// The play menu and its track player on real tracks and the virtual clock: play, pause, seek
// with the slider, the end of a track, the next-games list, the favourite switch, and a
// language change while a track plays.
#include <gtest/gtest.h>

#include "app/ScreensFixture.h"
#include "app/Session.h"
#include "catalogue/Config.h"
#include "catalogue/FavManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Platform.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/TextLayout.h"

namespace screens_test {
namespace {

using toolkit::LocalizationTable;

// Opens real tracks and moves the virtual clock, then compares the sound channel's position with
// what the play menu shows: button sprite, time label, slider, list marks and the screen's wake
// lock. OpenWhatIf builds the app and loads the game in one call, while tests that need favourites
// or another way in call Build, ToMainMenu and OpenGame themselves. The player, the favourite
// switch and the next-games list must all agree on the loaded game, whichever way it was started.
// Length and Total read the player's clip, so a game with a track must be loaded before they are
// used.
class PlayMenuTest : public ScreensFixture {
protected:
    double Length() const { return player->audioClip->Length(); }
    static double Position() { return SoundManager::MusicTime(); }
    static bool Awake() { return engine::Platform::Current().KeepScreenAwake(); }
    std::string Sprite() const { return playButton->NormalSprite(); }
    std::string Total() const {
        return MusicPlayer::GetSecondsAsTime(static_cast<float>(Length()));
    }
};

TEST_F(PlayMenuTest, PlaysPausesSeeksAndEndsWithTheReplayLook) {
    OpenWhatIf();
    ASSERT_TRUE(player->audioClip);
    EXPECT_EQ(time->Text(), "0:00 / " + Total());
    EXPECT_FALSE(SoundManager::IsMusicPlaying()) << "the channel waits paused";

    Click(playButton);
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
    EXPECT_EQ(Sprite(), MusicPlayer::BUTTON_PAUSE_ICON);
    EXPECT_TRUE(Awake());
    world.Advance(30);
    EXPECT_NEAR(Position(), 30, 0.1);
    EXPECT_EQ(time->Text(), "0:30 / " + Total());
    EXPECT_NEAR(slider->Value(), 30 / Length(), 0.002);

    Click(playButton);  // pause
    EXPECT_EQ(Sprite(), MusicPlayer::BUTTON_PLAY_ICON);
    EXPECT_FALSE(Awake());
    // Five seconds pass while paused, and the position must still be 30. Resuming for one second
    // then gives 31, not 36.
    world.Advance(5);
    EXPECT_NEAR(Position(), 30, 0.1);
    Click(playButton);  // on from where it paused
    world.Advance(1);
    EXPECT_NEAR(Position(), 31, 0.1);
    EXPECT_EQ(Sprite(), MusicPlayer::BUTTON_PAUSE_ICON);

    // Held in the middle, the slider sets the position; let go, it follows the track again.
    sliderState->OnPress(true);
    slider->SetValue(0.5f);
    // A second passes with the slider held, yet the position stays at the middle. Once it is
    // released, the next second counts again, hence Length() / 2 + 1 below.
    world.Advance(1);
    EXPECT_NEAR(Position(), Length() / 2, 0.05);
    sliderState->OnPress(false);
    world.Advance(1);
    EXPECT_NEAR(Position(), Length() / 2 + 1, 0.1);
    EXPECT_NEAR(slider->Value(), Position() / Length(), 0.002);

    // The position is already one second past the middle, so another half length ends one second
    // beyond the track.
    PlayOn(Length() / 2);  // past the end
    EXPECT_EQ(time->Text(), "0:00 / " + Total());
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_EQ(Sprite(), MusicPlayer::BUTTON_REPLAY_ICON);
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
    EXPECT_FALSE(Awake());

    Click(playButton);  // replay from the start
    world.Advance(2);
    EXPECT_NEAR(Position(), 2, 0.1);
    EXPECT_TRUE(Awake());
    Click(playBack);  // back stops, and lets the screen sleep again
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
    EXPECT_FALSE(Awake());
    EXPECT_EQ(Position(), 0);
}

TEST_F(PlayMenuTest, TheNextGamesListStartsItsGameAtOnceAndTheFavouriteSwitchFollowsIt) {
    OpenWhatIf();
    const auto list = Config::ListByType(GameType::Imagination);
    auto entries = Entries(nextGrid);
    ASSERT_EQ(entries.size(), list->size());
    // The first entry's colour is the reference: the others must match it, and none may carry the
    // tint the selection menu uses for this kind.
    const engine::Color untinted = EntryButton(*entries[0]).DefaultColor();
    for (engine::SceneObject* entry : entries) {
        EXPECT_EQ(EntryButton(*entry).DefaultColor(), untinted);
        EXPECT_NE(EntryButton(*entry).DefaultColor(),
                  UISelectionMenu::TintOf(GameType::Imagination));
    }
    EXPECT_EQ(EntryItem(*entries[4]).Data(), (*list)[4]);

    Click(nextGamesButton);  // the list in place of the text
    EXPECT_TRUE(nextViewWidget->ActiveSelf());
    EXPECT_FALSE(textViewWidget->ActiveSelf());
    // Picking an entry does three things in one tap: it loads the game, starts its track without a
    // press on play, and puts the text back in place of the list.
    Click(&EntryButton(*entries[4]));
    EXPECT_EQ(player->LoadedGame(), (*list)[4]);
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
    EXPECT_EQ(Events().back(), "PlayMusic-" + (*list)[4]->TrackId());
    EXPECT_TRUE(textViewWidget->ActiveSelf());
    EXPECT_FALSE(nextViewWidget->ActiveSelf());

    // The switch acts on the game on screen, not on the one the menu was opened with.
    EXPECT_EQ(fav->dataRecod, (*list)[4]);
    EXPECT_EQ(fav->gameType, GameType::Imagination);
    Click(favButton);
    EXPECT_EQ(favButton->NormalSprite(), UIFavButton::FAV_ON_ICON);
    EXPECT_EQ(engine::PreferenceStore::GetString("FavDict"), "Imagination#" + (*list)[4]->Id + "#");

    // An index beyond the list wraps to the first game instead of failing, and currentIndex
    // follows to 0.
    player->PlayNext(99);
    EXPECT_EQ(player->LoadedGame(), list->front());
    EXPECT_EQ(player->currentIndex, 0);

    // The end of a track lays the next-games list out once after each opening.
    PlayOn(Length() + 1);
    EXPECT_FALSE(player->playNextGridRequiredReposite);
}

// The next-games list marks the game that is playing, and the mark moves with the game.
TEST_F(PlayMenuTest, TheNextGamesListMarksTheGamePlaying) {
    OpenWhatIf();
    // Collects every marked place and not just the first, so a mark left behind on the previous
    // game fails the comparison too.
    const auto marked = [this] {
        std::vector<std::size_t> at;
        const auto entries = Entries(nextGrid);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->Find("IconPlaying")->ActiveSelf()) {
                at.push_back(i);
            }
        }
        return at;
    };
    // WhatIf is entry 8 of the Imagination list.
    EXPECT_EQ(marked(), std::vector<std::size_t>{8});
    Click(nextGamesButton);
    Click(&EntryButton(*Entries(nextGrid)[2]));
    EXPECT_EQ(marked(), std::vector<std::size_t>{2});
    player->PlayNext(99);
    // PlayNext is called directly here, not through a tap, so a frame is run before the marks are
    // read.
    world.Step();
    EXPECT_EQ(marked(), std::vector<std::size_t>{0});
}

// Opened from the favourites, the next games are the favourites, each with its own kind.
TEST_F(PlayMenuTest, TheNextGamesOfAFavouriteAreTheFavourites) {
    Build();
    ToMainMenu();
    const auto education = Config::ListByType(GameType::Education);
    const auto imagination = Config::ListByType(GameType::Imagination);
    // Added as Education, Imagination, Education, but listed by kind: both Education games come
    // first and WhatIf last. Entry 0, opened below, is therefore the first Education game added.
    FavManager::Add(GameType::Education, (*education)[3]);
    FavManager::Add(GameType::Imagination, (*imagination)[8]);  // WhatIf
    FavManager::Add(GameType::Education, (*education)[5]);
    OpenGame(GameType::Favorite, 0);
    EXPECT_EQ(player->trackId, "config.TrackId_TheWordOnTheSpecialCharacter");
    auto entries = Entries(nextGrid);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(EntryItem(*entries[0]).Data(), (*education)[3]);
    EXPECT_EQ(EntryItem(*entries[1]).Data(), (*education)[5]) << "kind by kind, as listed";
    EXPECT_EQ(EntryItem(*entries[2]).Data(), (*imagination)[8]);

    Click(nextGamesButton);
    Click(&EntryButton(*entries[2]));
    EXPECT_EQ(player->LoadedGame(), (*imagination)[8]);
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
    // The switch gets the game's own kind and not Favorite. Without it the tap below could not
    // find WhatIf among the Imagination favourites to unmark it.
    EXPECT_EQ(fav->gameType, GameType::Imagination);
    EXPECT_EQ(favButton->NormalSprite(), UIFavButton::FAV_ON_ICON);
    Click(favButton);  // unmarks WhatIf itself
    EXPECT_FALSE(FavManager::Containts(GameType::Imagination, (*imagination)[8]));
    EXPECT_TRUE(FavManager::Containts(GameType::Education, (*education)[3]));
    EXPECT_EQ(Entries(nextGrid).size(), 3u) << "the list the game came from stays";

    player->PlayNext(0);  // the favourites are no catalogue list: the loaded game stays
    EXPECT_EQ(player->LoadedGame(), (*imagination)[8]);

    // Going back reads the favourites anew: three were added and WhatIf was unmarked, so two
    // remain. The list inside the play menu kept its three until then.
    Click(playBack);
    EXPECT_EQ(Entries(selectionGrid).size(), 2u);
}

TEST_F(PlayMenuTest, TheFavouriteSwitchMarksAndUnmarksTheGameInTheStore) {
    engine::PreferenceStore::SetString("FavDict", "Imagination#GameQuestions#");
    OpenWhatIf();
    const std::string before = engine::PreferenceStore::GetString("FavDict");
    EXPECT_EQ(favButton->NormalSprite(), "fav-icon0");
    Click(favButton);
    EXPECT_EQ(favButton->NormalSprite(), "fav-icon1");
    // A newly marked game goes to the end of its kind's ids, so unmarking it brings back exactly
    // the earlier string.
    EXPECT_EQ(engine::PreferenceStore::GetString("FavDict"), "Imagination#GameQuestions#WhatIf#");
    Click(favButton);
    EXPECT_EQ(favButton->NormalSprite(), "fav-icon0");
    EXPECT_EQ(engine::PreferenceStore::GetString("FavDict"), before);
}

// A language change stops the track and reloads the loaded game in the new language, also
// when it was opened from the favourites (whose kind has no catalogue list).
struct LanguageCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    GameType kind;
    bool nextGamesShown;
};

// Joins the play menu's helpers with a parameter, so one test body serves each way of reaching the
// game.
class LanguageChangeTest : public PlayMenuTest,
                           public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChangeTest, StopsAndReloadsTheLoadedGameInTheNewLanguage) {
    const LanguageCase& c = GetParam();
    Build();
    ToMainMenu();
    const auto imaginationGames = Config::ListByType(GameType::Imagination);
    const DataRecodPtr whatIf = (*imaginationGames)[8];
    // Both branches must end on the same game. WhatIf is added second here, so it is favourite 1,
    // while in the Imagination list it is entry 8.
    if (c.kind == GameType::Favorite) {
        FavManager::Add(GameType::Imagination, (*imaginationGames)[5]);
        FavManager::Add(GameType::Imagination, whatIf);
        OpenGame(GameType::Favorite, 1);
    } else {
        OpenGame(GameType::Imagination, 8);
    }
    ASSERT_EQ(player->LoadedGame(), whatIf);
    Click(playButton);
    world.Advance(10);
    // Scrolls the text to its end, so that the return to 0 checked later is a real change.
    textView->SetDragAmount(0, 1);
    if (c.nextGamesShown) {
        Click(nextGamesButton);
    }
    // The title and the number of entries are kept from before the change: the title has to differ
    // afterwards, the number has to stay.
    const std::string englishTitle = title->Text();
    const std::size_t nextGames = Entries(nextGrid).size();

    // The settings open over the playing game.
    Click(playOptions);
    EXPECT_EQ(VisibleScreens(), (std::vector<std::string>{"Play", "Settings"}));
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
    Click(languageRU);
    EXPECT_EQ(LocalizationTable::Language(), "Russian");
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(Sprite(), MusicPlayer::BUTTON_PLAY_ICON);
    EXPECT_FALSE(Awake());
    EXPECT_EQ(player->LoadedGame(), whatIf);
    ASSERT_TRUE(player->audioClip);
    // Tracks lie in a folder named after their language, so the parent folder tells which language
    // the clip came from.
    EXPECT_EQ(player->audioClip->File().parent_path().filename(), "Russian");
    // The channel must hold the new clip as well; otherwise the next tap on play would still sound
    // the English track.
    EXPECT_EQ(SoundManager::_instance->musicSource->Clip(), player->audioClip);
    EXPECT_EQ(title->Text(), LocalizationTable::Get(whatIf->TrackId()));
    EXPECT_NE(title->Text(), englishTitle);
    EXPECT_EQ(time->Text(), "0:00 / " + Total());
    EXPECT_EQ(textViewWidget->ActiveSelf(), !c.nextGamesShown) << "the visible view stays";
    // With the text hidden, its scroll is not reset at once. The flag remembers the reset for the
    // moment the text is shown again.
    EXPECT_EQ(player->requiredRestTextViewPosition, c.nextGamesShown);
    if (!c.nextGamesShown) {
        EXPECT_EQ(textView->DragAmount().y, 0);
    }
    // The next games show the Russian tracks' lengths.
    const auto entries = Entries(nextGrid);
    ASSERT_EQ(entries.size(), nextGames);
    for (engine::SceneObject* entry : entries) {
        const auto clip = engine::AudioClip::Load("Russian/" + EntryItem(*entry).Data()->Id);
        ASSERT_TRUE(clip);
        EXPECT_EQ(EntryItem(*entry).labelTime->Text(),
                  MusicPlayer::GetSecondsAsTime(static_cast<float>(clip->Length())));
    }

    Click(settingsClose);
    Click(playButton);
    // Play brings the text back if the list was covering it, and carries out a reset that was put
    // off: the scroll is at 0 and the flag is cleared, whichever view was showing.
    EXPECT_TRUE(textViewWidget->ActiveSelf());
    EXPECT_EQ(textView->DragAmount().y, 0);
    EXPECT_FALSE(player->requiredRestTextViewPosition);
    EXPECT_EQ(toolkit::StripMarkup(text->Text()), LocalizationTable::Get(whatIf->TrackTextId()));
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with the colour tag.
    EXPECT_EQ(text->Text().rfind("[ffd75e]", 0), 0u) << "the Russian text, its first sentence lit";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChangeTest,
    ::testing::Values(LanguageCase{"TextShown", GameType::Imagination, false},
                      LanguageCase{"NextGamesShown", GameType::Imagination, true},
                      LanguageCase{"FromTheFavourites", GameType::Favorite, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayMenuTest, ALanguageChangeWithNoGameLoadedChangesNothingElse) {
    Build();
    ToMainMenu();
    Click(gumption);
    Click(selectionOptions);
    Click(languageRU);
    EXPECT_FALSE(player->LoadedGame());
    EXPECT_FALSE(player->audioClip);
    // The only errors are the table downloads', which reach no server in tests.
    EXPECT_EQ(world.Log().CountAt(engine::LogLevel::Error),
              world.Log().Count("Empty translation document for update", engine::LogLevel::Error));
    EXPECT_EQ(VisibleScreens(), (std::vector<std::string>{"Selection", "Settings"}));
}

TEST_F(PlayMenuTest, AGameWithoutATrackInTheNewLanguageKeepsTheTimeAndTheOldClip) {
    // Only the Russian track is taken away, and before the game opens, so the English one still
    // loads and the failure comes with the language change.
    UseResourcesWithout({"Russian/WhatIf.ogg"});
    OpenWhatIf();
    const auto english = player->audioClip;
    world.Step();
    const std::string shown = time->Text();
    Click(playOptions);
    Click(languageRU);
    EXPECT_EQ(world.Log().Count("Audio clip not found!", engine::LogLevel::Error), 1);
    // The player lets go of its clip while the title already follows the new language. The channel
    // keeps the English clip, as checked below.
    EXPECT_FALSE(player->audioClip);
    EXPECT_EQ(title->Text(), LocalizationTable::Get("config.TrackId_WhatIf"));
    // These frames run without a clip. The time label must keep what it showed, since there is no
    // length to work out a new text from.
    world.Step(3);
    EXPECT_EQ(time->Text(), shown);
    EXPECT_EQ(SoundManager::_instance->musicSource->Clip(), english);
    player->SeekBy(5);  // nothing to move
    EXPECT_EQ(Position(), 0);
}

}  // namespace
}  // namespace screens_test
