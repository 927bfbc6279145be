// The play menu and its track player on real tracks and the virtual clock: play, pause, seek
// with the slider, the end of a track, the next-games list, the favourite switch, and a
// language change while a track plays.
#include <gtest/gtest.h>

#include "app/ScreensFixture.h"
#include "app/Session.h"
#include "catalogue/Config.h"
#include "catalogue/FavManager.h"
#include "engine/platform/Platform.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/TextLayout.h"

namespace screens_test {
namespace {

using toolkit::LocalizationTable;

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
    world.Advance(5);
    EXPECT_NEAR(Position(), 30, 0.1);
    Click(playButton);  // on from where it paused
    world.Advance(1);
    EXPECT_NEAR(Position(), 31, 0.1);
    EXPECT_EQ(Sprite(), MusicPlayer::BUTTON_PAUSE_ICON);

    // Held in the middle, the slider sets the position; let go, it follows the track again.
    sliderState->OnPress(true);
    slider->SetValue(0.5f);
    world.Advance(1);
    EXPECT_NEAR(Position(), Length() / 2, 0.05);
    sliderState->OnPress(false);
    world.Advance(1);
    EXPECT_NEAR(Position(), Length() / 2 + 1, 0.1);
    EXPECT_NEAR(slider->Value(), Position() / Length(), 0.002);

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

TEST_F(PlayMenuTest, TheNextGamesListStartsItsGameAtOnceAndLeavesTheFavouriteSwitchAlone) {
    OpenWhatIf();
    const auto list = Config::ListByType(GameType::Imagination);
    auto entries = Entries(nextGrid);
    ASSERT_EQ(entries.size(), list->size());
    const engine::Color untinted = EntryButton(*entries[0]).DefaultColor();
    for (engine::SceneObject* entry : entries) {
        EXPECT_EQ(EntryButton(*entry).DefaultColor(), untinted);
        EXPECT_NE(EntryButton(*entry).DefaultColor(),
                  UISelectionMenu::TintOf(GameType::Imagination));
    }
    EXPECT_EQ(EntryItem(*entries[4]).Data(), (*list)[4]);

    nextViewWidget->SetActive(true);  // the scene's control shows the list instead of the text
    textViewWidget->SetActive(false);
    Click(&EntryButton(*entries[4]));
    EXPECT_EQ(player->LoadedGame(), (*list)[4]);
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
    EXPECT_EQ(Events().back(), "PlayMusic-" + (*list)[4]->TrackId());
    EXPECT_TRUE(textViewWidget->ActiveSelf());
    EXPECT_FALSE(nextViewWidget->ActiveSelf());
    EXPECT_EQ(fav->dataRecod, (*list)[8]) << "still the game opened from the list";

    player->PlayNext(99);
    EXPECT_EQ(player->LoadedGame(), list->front());
    EXPECT_EQ(player->currentIndex, 0);

    // The end of a track lays the next-games list out once after each opening.
    PlayOn(Length() + 1);
    EXPECT_FALSE(player->playNextGridRequiredReposite);
}

TEST_F(PlayMenuTest, FavouritesHaveNoNextGames) {
    Build();
    ToMainMenu();
    FavManager::Add(GameType::Education, (*Config::ListByType(GameType::Education))[3]);
    OpenGame(GameType::Favorite, 0);
    EXPECT_EQ(player->trackId, "config.TrackId_TheWordOnTheSpecialCharacter");
    EXPECT_TRUE(Entries(nextGrid).empty());
    player->PlayNext(0);  // nothing to play next: the loaded game stays
    EXPECT_EQ(player->trackId, "config.TrackId_TheWordOnTheSpecialCharacter");
}

TEST_F(PlayMenuTest, TheFavouriteSwitchMarksAndUnmarksTheGameInTheStore) {
    engine::PreferenceStore::SetString("FavDict", "Imagination#GameQuestions#");
    OpenWhatIf();
    const std::string before = engine::PreferenceStore::GetString("FavDict");
    EXPECT_EQ(favButton->NormalSprite(), "fav-icon0");
    Click(favButton);
    EXPECT_EQ(favButton->NormalSprite(), "fav-icon1");
    EXPECT_EQ(engine::PreferenceStore::GetString("FavDict"), "Imagination#GameQuestions#WhatIf#");
    Click(favButton);
    EXPECT_EQ(favButton->NormalSprite(), "fav-icon0");
    EXPECT_EQ(engine::PreferenceStore::GetString("FavDict"), before);
}

// A language change stops the track and reloads the loaded game in the new language, also
// when it was opened from the favourites (whose kind has no catalogue list).
struct LanguageCase {
    const char* name;
    GameType kind;
    bool nextGamesShown;
};

class LanguageChangeTest : public PlayMenuTest,
                           public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChangeTest, StopsAndReloadsTheLoadedGameInTheNewLanguage) {
    const LanguageCase& c = GetParam();
    Build();
    ToMainMenu();
    const auto imaginationGames = Config::ListByType(GameType::Imagination);
    const DataRecodPtr whatIf = (*imaginationGames)[8];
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
    textView->SetDragAmount(0, 1);
    if (c.nextGamesShown) {
        textViewWidget->SetActive(false);
        nextViewWidget->SetActive(true);
    }
    const std::string englishTitle = title->Text();

    Click(playOptions);
    Click(languageRU);
    EXPECT_EQ(LocalizationTable::Language(), "Russian");
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(Sprite(), MusicPlayer::BUTTON_PLAY_ICON);
    EXPECT_FALSE(Awake());
    EXPECT_EQ(player->LoadedGame(), whatIf);
    ASSERT_TRUE(player->audioClip);
    EXPECT_EQ(player->audioClip->File().parent_path().filename(), "Russian");
    EXPECT_EQ(SoundManager::_instance->musicSource->Clip(), player->audioClip);
    EXPECT_EQ(title->Text(), LocalizationTable::Get(whatIf->TrackId()));
    EXPECT_NE(title->Text(), englishTitle);
    EXPECT_EQ(time->Text(), "0:00 / " + Total());
    EXPECT_EQ(textViewWidget->ActiveSelf(), !c.nextGamesShown) << "the visible view stays";
    EXPECT_EQ(player->requiredRestTextViewPosition, c.nextGamesShown);
    if (!c.nextGamesShown) {
        EXPECT_EQ(textView->DragAmount().y, 0);
    }

    Click(settingsClose);
    Click(playButton);
    EXPECT_TRUE(textViewWidget->ActiveSelf());
    EXPECT_EQ(textView->DragAmount().y, 0);
    EXPECT_FALSE(player->requiredRestTextViewPosition);
    EXPECT_EQ(toolkit::StripMarkup(text->Text()), LocalizationTable::Get(whatIf->TrackTextId()));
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
    UseResourcesWithout({"Russian/WhatIf.ogg"});
    OpenWhatIf();
    const auto english = player->audioClip;
    world.Step();
    const std::string shown = time->Text();
    Click(playOptions);
    Click(languageRU);
    EXPECT_EQ(world.Log().Count("Audio clip not found!", engine::LogLevel::Error), 1);
    EXPECT_FALSE(player->audioClip);
    EXPECT_EQ(title->Text(), LocalizationTable::Get("config.TrackId_WhatIf"));
    world.Step(3);
    EXPECT_EQ(time->Text(), shown);
    EXPECT_EQ(SoundManager::_instance->musicSource->Clip(), english);
    player->SeekBy(5);  // nothing to move
    EXPECT_EQ(Position(), 0);
}

}  // namespace
}  // namespace screens_test
