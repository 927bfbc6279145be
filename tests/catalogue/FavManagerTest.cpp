/*
 * Checks how favourite games are kept per kind, written to the store as one text under "FavDict",
 * and read back. Add and Delete write that text at once; loading turns its ids back into the
 * catalogue's own records, so the catalogue has to be filled first. The later tests put hand-made
 * text into the store, load it and save it again, which shows what loading kept, and count the log
 * lines it caused.
 */
#include "catalogue/FavManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "catalogue/Config.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/store/PreferenceStore.h"
#include "support/TempFolder.h"

namespace {

// The catalogue and the favourites over a real store in a temp folder; Restart() ends the run
// the way the app does (the store saved and closed) and starts a new one on the same folder.
class FavManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }

    void Start() {
        // The order matters: the reset clears the last run, the store must be open before
        // favourites are read from it, and the catalogue must be filled before stored ids can be
        // looked up.
        engine::ResetRegistry::ResetAll();
        engine::PreferenceStore::Open(folder_.Path());
        Config::Init();
        FavManager::Initialization();
    }
    void Restart() {
        // Close saves the store. The reset in Start() would drop it unsaved, and the marks would
        // be lost.
        engine::PreferenceStore::Close();
        Start();
    }
    static DataRecodPtr Game(GameType kind, const std::string& id) {
        for (const DataRecodPtr& game : *Config::ListByType(kind)) {
            if (game->Id == id) {
                return game;
            }
        }
        // ADD_FAILURE marks the test as failed but lets it run on, since a function that returns a
        // value cannot use FAIL; the caller then gets null.
        ADD_FAILURE() << "no game " << id;
        return nullptr;
    }
    // The default tells a key that was never written from one that holds empty text.
    static std::string Stored() { return engine::PreferenceStore::GetString("FavDict", "<none>"); }
    // The favourites as the stored form would write them.
    static std::string Written() {
        // This overwrites the stored text, so a test that cares about what was stored before must
        // call Stored() first.
        FavManager::SaveFavDict();
        return Stored();
    }

    testing_support::TempFolder folder_;
};

}  // namespace

TEST_F(FavManagerTest, NothingStoredMeansNoFavourites) {
    EXPECT_TRUE(FavManager::GetFavDict().empty());
    EXPECT_EQ(Stored(), "<none>") << "loading writes nothing";
}

TEST_F(FavManagerTest, MarksSurviveARestartInTheirOrder) {
    FavManager::Add(GameType::Gumption, Game(GameType::Gumption, "TheSilentGame"));
    FavManager::Add(GameType::Imagination, Game(GameType::Imagination, "WhatIf"));
    FavManager::Add(GameType::Imagination, Game(GameType::Imagination, "GameQuestions"));
    // The name of a kind and each id are followed by '#', and ':' separates the kinds. Kinds stand
    // in the order of their first mark, games in the order they were added.
    EXPECT_EQ(Stored(), "Gumption#TheSilentGame#:Imagination#WhatIf#GameQuestions#");

    Restart();
    const auto& favourites = FavManager::GetFavDict();
    ASSERT_EQ(favourites.size(), 2u);
    EXPECT_EQ(favourites[0].first, GameType::Gumption);
    EXPECT_EQ(favourites[1].first, GameType::Imagination);
    ASSERT_EQ(favourites[1].second.size(), 2u);
    EXPECT_EQ(favourites[1].second[0]->Id, "WhatIf");
    // The catalogue's own records of the new run, so identity checks hold.
    EXPECT_EQ(favourites[0].second[0], Game(GameType::Gumption, "TheSilentGame"));
    EXPECT_TRUE(
        FavManager::Containts(GameType::Imagination, Game(GameType::Imagination, "WhatIf")));
    // The record is a favourite, but of another kind: the answer depends on both arguments.
    EXPECT_FALSE(FavManager::Containts(GameType::Gumption, Game(GameType::Imagination, "WhatIf")));
}

TEST_F(FavManagerTest, UnmarkingKeepsTheKind) {
    const DataRecodPtr silent = Game(GameType::Gumption, "TheSilentGame");
    FavManager::Add(GameType::Gumption, silent);
    FavManager::Add(GameType::Education, Game(GameType::Education, "AlphabetStory"));
    FavManager::Delete(GameType::Gumption, silent);
    // The emptied kind stays in its place as "Gumption#", and it comes back after the restart as
    // an entry with no games.
    EXPECT_EQ(Stored(), "Gumption#:Education#AlphabetStory#");
    FavManager::Delete(GameType::Gumption, silent);  // not a favourite: stored again, unchanged
    EXPECT_EQ(Stored(), "Gumption#:Education#AlphabetStory#");

    Restart();
    ASSERT_EQ(FavManager::GetFavDict().size(), 2u);
    EXPECT_EQ(FavManager::GetFavDict()[0].first, GameType::Gumption);
    EXPECT_TRUE(FavManager::GetFavDict()[0].second.empty());
}

TEST_F(FavManagerTest, AddingTwiceIsRefusedAndRecordsCompareByIdentity) {
    const DataRecodPtr whatIf = Game(GameType::Imagination, "WhatIf");
    FavManager::Add(GameType::Imagination, whatIf);
    // A try block is used so that the message can be checked too; FAIL ends the test if nothing is
    // thrown.
    try {
        FavManager::Add(GameType::Imagination, whatIf);
        FAIL() << "a second Add must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "game already in list");
    }
    // The refused Add changed neither the list nor the stored text.
    EXPECT_EQ(FavManager::GetFavDict()[0].second.size(), 1u);
    EXPECT_EQ(Stored(), "Imagination#WhatIf#");

    // The same id in a separate object: Containts and Add compare the pointers, not the ids.
    const auto lookalike = std::make_shared<const DataRecod>("WhatIf", false);
    EXPECT_FALSE(FavManager::Containts(GameType::Imagination, lookalike));
    FavManager::Add(GameType::Imagination, lookalike);  // another object: accepted
    EXPECT_EQ(FavManager::GetFavDict()[0].second.size(), 2u);
}

TEST_F(FavManagerTest, LoadingForgivesWhatTheAppNeverWrites) {
    struct Case {
        std::string stored;
        std::string loaded;  // written back after loading
        bool warned;
    };
    // Loading skips unknown kinds, unknown ids and repeated games, with a warning. An empty part
    // between colons ends the loading silently:
    // "Gumption#TheSilentGame#::Education#AlphabetStory#" keeps only Gumption, and a leading ':'
    // leaves nothing. A kind's name repeated as an id is dropped without a warning. A kind that
    // appears twice is merged into its first place, so HowMuchWas lands behind TheSilentGame and
    // Imagination stays second.
    const Case cases[] = {
        {"Imagination#WhatIf#GameQuestions#:Gumption#TheSilentGame#",
         "Imagination#WhatIf#GameQuestions#:Gumption#TheSilentGame#", false},
        {"Education#", "Education#", false},
        {"Imagination", "Imagination#", false},
        {"Education#NoSuchGame#AlphabetStory#", "Education#AlphabetStory#", true},
        {"Gumption#TheSilentGame#::Education#AlphabetStory#", "Gumption#TheSilentGame#", false},
        {":Gumption#TheSilentGame#", "", false},
        {"Imagination#Imagination#WhatIf#", "Imagination#WhatIf#", false},
        {"Imagination#WhatIf#WhatIf#", "Imagination#WhatIf#", true},
        {"Imagination#whatif#", "Imagination#", true},
        {"Bogus#WhatIf#:Imagination#WhatIf#", "Imagination#WhatIf#", true},
        {"gumption#TheSilentGame#", "", true},
        {"Favorite#WhatIf#:None#WhatIf#", "", true},
        {"Gumption#TheSilentGame#:Imagination#WhatIf#:Gumption#HowMuchWas#TheSilentGame#",
         "Gumption#TheSilentGame#HowMuchWas#:Imagination#WhatIf#", true},
        {"\xff\xfe###\x01:#:", "", true},
    };
    for (const Case& c : cases) {
        engine::PreferenceStore::SetString("FavDict", c.stored);
        // A new capture for each case, so warnings are not carried over from the one before.
        engine::LogCapture log;
        // Loading replaces the favourites held so far; otherwise games from earlier cases would
        // show up in the text written next.
        FavManager::LoadFavDict();
        EXPECT_EQ(Written(), c.loaded) << c.stored;
        // One load gives at most one warning, however much it skips:
        // "Favorite#WhatIf#:None#WhatIf#" has two refused kinds and still warns once.
        EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), c.warned ? 1 : 0) << c.stored;
    }
}

TEST_F(FavManagerTest, AHugeStoredTextLoadsWithOneLogLine) {
    std::string stored = "Gumption#TheSilentGame#";
    while (stored.size() < 8'000'000) {
        // Each round adds 35 characters with a repeated game, an unknown game and an unknown kind,
        // so the text holds over 228,000 of each. All of it must shrink back to the single first
        // mark.
        stored += ":Gumption#TheSilentGame#Nope#:Junk#";
    }
    engine::PreferenceStore::SetString("FavDict", stored);
    engine::LogCapture log;
    FavManager::LoadFavDict();
    EXPECT_EQ(Written(), "Gumption#TheSilentGame#");
    // Entries of every level count here, so neither the load nor the save in Written() may log
    // anything beyond the one line.
    EXPECT_EQ(log.Entries().size(), 1u);
}
