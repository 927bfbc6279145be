// The selection menu with the real catalogue and the baked tracks: entries, counts, icons,
// tints and track lengths per kind, a game left out for a missing track, the favourites.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <map>

#include "app/ScreensFixture.h"
#include "catalogue/Config.h"
#include "catalogue/FavManager.h"
#include "engine/analytics/AnalyticsKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/store/PreferenceStore.h"
#include "support/TempFolder.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Localize.h"

namespace screens_test {
namespace {

// Opens the lists by tapping buttons and compares each entry with its catalogue record and the
// length of its track. Stored preferences and resource folders are prepared before Build, then
// ToMainMenu brings up the screen whose buttons open a list. Entries are fetched afresh after a
// list is shown again, because showing it rebuilds them. Tapping an entry is judged by the
// analytics events and by the state of the player and the favourite button. Two further parts
// stand apart: a kernel watch that counts file opens, and a table of times and their wording.
class SelectionMenuTest : public ScreensFixture {
protected:
    // Reads the localization key and not the shown text, so the comparison holds in any interface
    // language. The title label has to carry a Localize component.
    std::string TitleKey(engine::SceneObject& entry) {
        return EntryItem(entry).labelTitle->GetComponent<toolkit::Localize>()->Key();
    }
};

TEST_F(SelectionMenuTest, ListsEachKindsGamesInCatalogueOrderWithTheirTrackLengths) {
    Build();
    ToMainMenu();
    struct Case {
        GameType kind;
        Ref<toolkit::Button>* button;
        std::size_t games;
        const char* icon;
    };
    // The game counts are literals on purpose: a game added to or dropped from the catalogue fails
    // here until its number is changed.
    const Case cases[] = {
        {GameType::Gumption, &gumption, 12, "type_gumption_icon_01"},
        {GameType::Imagination, &imagination, 12, "type_imagination_icon_01"},
        {GameType::Education, &education, 14, "type_educational_icon_01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GameTypeName(c.kind)));
        for (int showing = 0; showing < 2; ++showing) {  // a second showing rebuilds, not adds
            Click(*c.button);
            const auto list = Config::ListByType(c.kind);
            const auto entries = Entries(selectionGrid);
            ASSERT_EQ(entries.size(), c.games);
            // Counting the grid's children as well catches leftovers: had the second showing added
            // its entries to the first, Education would have 28 children and not 14.
            EXPECT_EQ(selectionGrid->Owner().ChildCount(), c.games);
            EXPECT_EQ(selectionCount->Text(), std::to_string(c.games) + " games");
            // The literal above fixes the English wording, and this ties the label to the shared
            // function that words it.
            EXPECT_EQ(selectionCount->Text(),
                      UIMainScreen::GamesCountText(static_cast<int>(c.games)));
            EXPECT_EQ(selectionIcon->SpriteName(), c.icon);
            EXPECT_EQ(selectionTitle->GetComponent<toolkit::Localize>()->Key(),
                      "menuSelection.labelSelectedGame" + std::string(GameTypeName(c.kind)));
            for (std::size_t i = 0; i < entries.size(); ++i) {
                // A track is found by language folder and record id, without an extension.
                const auto clip = engine::AudioClip::Load("English/" + (*list)[i]->Id);
                ASSERT_TRUE(clip);
                EXPECT_GE(clip->Length(), 20);
                // The pointers are compared, so an equal copy of the record would fail.
                EXPECT_EQ(EntryItem(*entries[i]).Data(), (*list)[i]) << "the record itself";
                EXPECT_EQ(TitleKey(*entries[i]), (*list)[i]->TrackId());
                EXPECT_EQ(EntryItem(*entries[i]).labelTime->Text(),
                          MusicPlayer::GetSecondsAsTime(static_cast<float>(clip->Length())));
                EXPECT_EQ(EntryButton(*entries[i]).DefaultColor(), UISelectionMenu::TintOf(c.kind));
                // ActiveSelf is the icon's own switch, whatever its parents' state.
                EXPECT_FALSE(EntryItem(*entries[i]).iconBonus->Owner().ActiveSelf());
            }
            // The list has to be left before a main menu button can open it again.
            Click(selectionBack);
        }
    }
}

// The kernel tells of every open of a file in the tracks' folder, by whatever code it came.
class FolderOpens {
public:
    // The descriptor is non-blocking so that Take can drain the queue and return instead of
    // waiting for the next open.
    explicit FolderOpens(const std::filesystem::path& folder)
        : fd_(inotify_init1(IN_NONBLOCK)),
          watch_(inotify_add_watch(fd_, folder.c_str(), IN_OPEN)) {}
    // Closing the descriptor also drops its watch, so the watch needs no removal of its own.
    ~FolderOpens() { close(fd_); }
    bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
    // The opens since the last call, per file name.
    std::map<std::string, int> Take() {
        std::map<std::string, int> opens;
        // The records are read in place through a cast pointer, so the buffer needs the alignment
        // of inotify_event.
        alignas(inotify_event) char buffer[16384];
        // One read may return many records, and a full buffer may leave more behind. The loop ends
        // when read gives -1 on an empty queue.
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // A record without a name concerns the folder itself, not a file in it.
                if (event->len > 0) {
                    ++opens[event->name];
                }
                // Records differ in size, and len includes the padding after the name.
                // WhereHeLives.ogg takes 17 bytes with its terminator, padded to 32, so the next
                // record begins 16 + 32 = 48 bytes on.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    // Must stay declared before watch_: members are initialized in this order, and the watch is
    // added to this descriptor.
    int fd_;
    int watch_;
};

TEST_F(SelectionMenuTest, ShowingAListOpensEachTrackOnce) {
    // Tests running beside this one open the baked tracks too: the list reads its own copies.
    namespace fs = std::filesystem;
    testing_support::TempFolder own("merrylarks-own-tracks");
    for (const auto& top : fs::directory_iterator(MERRYLARKS_BUILD_RESOURCES)) {
        const fs::path name = top.path().filename();
        // Only the watched folder needs real copies. A link would put the watch on the shared
        // folder behind it and count the opens of other tests; for the remaining entries a link is
        // enough.
        if (name == "English") {
            fs::copy(top.path(), own.Path() / name);
        } else {
            fs::create_symlink(top.path(), own.Path() / name);
        }
    }
    // The default folders go first, so that no lookup can reach the shared tracks in place of the
    // copies.
    engine::Resources::ClearFolders();
    engine::Resources::AddFolder(own.Path());
    engine::Resources::AddFolder(MERRYLARKS_SOURCE_RESOURCES);
    Build();
    ToMainMenu();
    // The watch begins after the main menu is up, which keeps any opens made while building out of
    // the count.
    FolderOpens opens(own.Path() / "English");
    ASSERT_TRUE(opens.Watching());
    for (int showing = 0; showing < 2; ++showing) {
        Click(education);
        const auto seen = opens.Take();
        const auto list = Config::ListByType(GameType::Education);
        ASSERT_EQ(Entries(selectionGrid).size(), list->size());
        // As many names as games, together with one open for each game below, leaves no room for
        // any other file in the folder.
        EXPECT_EQ(seen.size(), list->size());
        for (const DataRecodPtr& game : *list) {
            const auto it = seen.find(game->Id + ".ogg");
            EXPECT_EQ(it == seen.end() ? 0 : it->second, 1) << game->Id;
        }
        Click(selectionBack);
        // Throws away whatever going back opened, so the second showing is counted from zero. It
        // too must open each track exactly once.
        opens.Take();
    }
}

TEST_F(SelectionMenuTest, TappingAnEntryOpensThatVeryGameWithItsIndex) {
    Build();
    ToMainMenu();
    // The index counts from zero, so this taps the third game, and the same 2 must come back in
    // the event and in the player.
    OpenGame(GameType::Gumption, 2);
    const DataRecodPtr& game = (*Config::ListByType(GameType::Gumption))[2];
    EXPECT_EQ(game->Id, "WhatIsMyEssence");
    const auto events = Events();
    // Earlier steps may have reported events of their own, so only the last two are compared, in
    // order.
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"Event-OnBtnClickPlayMenu", "PlayMenu-Gumption-2"}));
    EXPECT_EQ(fav->dataRecod, game);
    EXPECT_EQ(fav->gameType, GameType::Gumption);
    EXPECT_EQ(player->LoadedGame(), game);
    EXPECT_EQ(player->currentIndex, 2);
    EXPECT_EQ(player->trackId, "config.TrackId_WhatIsMyEssence");
}

TEST_F(SelectionMenuTest, AGameWithoutATrackIsLeftOutButStillCounted) {
    UseResourcesWithout({"English/WhereHeLives.ogg"});
    Build();
    ToMainMenu();
    Click(education);
    const auto entries = Entries(selectionGrid);
    ASSERT_EQ(entries.size(), 13u);
    EXPECT_EQ(selectionCount->Text(), "14 games");
    // The game without a track is the first in the catalogue, so the second one moves up to the
    // top of the list. It keeps its catalogue index, which is why tapping entry 0 reports 1 below.
    EXPECT_EQ(EntryItem(*entries[0]).Data()->Id, "EducationCities");
    // An entry logs this when it is filled without a track. Its absence shows that the game was
    // dropped before any entry was made for it.
    EXPECT_FALSE(world.Log().Has("Audio clip not found! Skipping..."));
    Click(&EntryButton(*entries[0]));
    EXPECT_EQ(Events().back(), "PlayMenu-Education-1");
    EXPECT_EQ(player->currentIndex, 1);
    EXPECT_EQ(world.Log().Count("AudioClip: cannot find English/WhereHeLives.ogg"), 1)
        << "said once, however often the lists are filled";
}

TEST_F(SelectionMenuTest, FavouritesListEveryKindInTheOrderTheyWereMarked) {
    Build();
    ToMainMenu();
    Click(favorite);
    EXPECT_TRUE(Entries(selectionGrid).empty());
    EXPECT_EQ(selectionCount->Text(), "0 games");
    EXPECT_EQ(selectionIcon->SpriteName(), "fav-icon1");
    EXPECT_EQ(selectionTitle->GetComponent<toolkit::Localize>()->Key(),
              "menuSelection.labelSelectedGameFavorite");

    const auto imaginationGames = Config::ListByType(GameType::Imagination);
    const auto gumptionGames = Config::ListByType(GameType::Gumption);
    // Index 8 is marked before index 5, so a list sorted in catalogue order would fail.
    FavManager::Add(GameType::Imagination, (*imaginationGames)[8]);  // WhatIf
    FavManager::Add(GameType::Imagination, (*imaginationGames)[5]);
    FavManager::Add(GameType::Gumption, (*gumptionGames)[5]);
    Click(selectionBack);
    EXPECT_EQ(favoriteCount->Text(), "3 games");
    Click(favorite);
    const auto entries = Entries(selectionGrid);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(selectionCount->Text(), "3 games");
    // The number in the event counts within the game's own kind among the favourites: the third
    // entry is the first Gumption one, so it reports 0 and not 2.
    const struct {
        DataRecodPtr game;
        GameType kind;
        const char* event;
    } expected[] = {
        {(*imaginationGames)[8], GameType::Imagination, "PlayMenu-Imagination-0"},
        {(*imaginationGames)[5], GameType::Imagination, "PlayMenu-Imagination-1"},
        {(*gumptionGames)[5], GameType::Gumption, "PlayMenu-Gumption-0"},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(EntryItem(*entries[i]).Data(), expected[i].game);
        EXPECT_EQ(EntryButton(*entries[i]).DefaultColor(),
                  UISelectionMenu::TintOf(expected[i].kind));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // The entries are looked up on every pass, since returning to the favourites may have
        // replaced the earlier objects.
        Click(&EntryButton(*Entries(selectionGrid)[i]));
        EXPECT_EQ(Events().back(), expected[i].event);
        EXPECT_EQ(fav->gameType, expected[i].kind);
        Click(playBack);  // back to the favourites
    }
}

// The main menu and the list's header word their counts alike, in the interface language,
// and follow a language change made over them.
TEST_F(SelectionMenuTest, CountsAreWordedInTheInterfaceLanguageOnBothScreens) {
    engine::PreferenceStore::SetString("Language", "Russian");
    // The stored form is a kind and a game id, each closed by #, so this is a single favourite. It
    // is written before Build, like the language.
    engine::PreferenceStore::SetString("FavDict", "Imagination#WhatIf#");
    Build();
    ToMainMenu();
    EXPECT_EQ(favoriteCount->Text(), "1 игра");
    Click(favorite);
    EXPECT_EQ(selectionCount->Text(), "1 игра");
    Click(selectionBack);
    Click(imagination);
    // Russian needs another plural form here than for 1, so a count pasted before a fixed word
    // would fail.
    EXPECT_EQ(selectionCount->Text(), "12 игр");

    Click(selectionOptions);
    Click(languageLV);
    EXPECT_EQ(selectionCount->Text(), "12 spēles") << "rebuilt under the settings";
    const auto list = Config::ListByType(GameType::Imagination);
    const auto entries = Entries(selectionGrid);
    ASSERT_EQ(entries.size(), list->size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The times must now come from the Latvian tracks: a language change has to refill the
        // entries, not just reword the titles.
        const auto clip = engine::AudioClip::Load("Latvian/" + (*list)[i]->Id);
        ASSERT_TRUE(clip);
        EXPECT_EQ(EntryItem(*entries[i]).labelTime->Text(),
                  MusicPlayer::GetSecondsAsTime(static_cast<float>(clip->Length())));
        EXPECT_EQ(EntryItem(*entries[i]).labelTitle->Text(),
                  toolkit::LocalizationTable::Get((*list)[i]->TrackId()));
    }
    Click(settingsClose);
    Click(selectionBack);
    EXPECT_EQ(favoriteCount->Text(), "1 spēle");
    Click(options);
    Click(languageEN);
    EXPECT_EQ(favoriteCount->Text(), "1 game") << "changed over the main menu";
}

TEST_F(SelectionMenuTest, AnEntryShowsTheBonusIconAndSkipsTheTimeOfAGameWithoutATrack) {
    Build();
    ToMainMenu();
    Click(gumption);
    const struct {
        DataRecodPtr game;
        bool bonus;
        int errors;
    } cases[] = {
        {std::make_shared<DataRecod>("WhatIf", true), true, 0},
        {std::make_shared<DataRecod>("NoSuchGame", true), false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game->Id);
        // The entry is cloned straight from the template, since the list itself would leave out a
        // game without a track and never fill an entry with it.
        engine::SceneObject* entry =
            engine::Clone(*selection->_selectionMenuItem, &selectionGrid->Owner());
        entry->SetActive(true);
        // Cleared on each pass so that the count below covers this SetData alone.
        world.Log().Clear();
        EntryItem(*entry).SetData(c.game);
        EXPECT_EQ(TitleKey(*entry), c.game->TrackId());
        EXPECT_EQ(EntryItem(*entry).labelTime->Text().empty(), c.errors == 1);
        // NoSuchGame is marked as a bonus too, yet its icon stays hidden: without a track, the
        // bonus mark is not shown.
        EXPECT_EQ(EntryItem(*entry).iconBonus->Owner().ActiveSelf(), c.bonus);
        EXPECT_EQ(world.Log().Count("Audio clip not found! Skipping...", engine::LogLevel::Error),
                  c.errors);
    }
}

TEST(GetSecondsAsTimeTest, MinutesAndTwoDigitSeconds) {
    // Fractions are cut off, not rounded: 65.7 becomes 65 seconds, or 1:05, and 3599.99 stays
    // 59:59. Negative, NaN and infinite lengths give 0:00; the last two must be caught before any
    // conversion to an integer, which is undefined for them in C++.
    const std::pair<float, const char*> cases[] = {
        {0, "0:00"},
        {9, "0:09"},
        {9.9f, "0:09"},
        {10, "0:10"},
        {65.7f, "1:05"},
        {125.4f, "2:05"},
        {600, "10:00"},
        {3599.99f, "59:59"},
        {-3, "0:00"},
        {std::numeric_limits<float>::quiet_NaN(), "0:00"},
        {std::numeric_limits<float>::infinity(), "0:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(MusicPlayer::GetSecondsAsTime(seconds), text) << seconds;
    }
}

}  // namespace
}  // namespace screens_test
