/*
 * Checks the game catalogue against the app's real tables: which games each kind holds and in what
 * order, how their records are shared, how text keys are formed, and which languages are accepted.
 * The fixture resets global state, opens a store in a temp folder, sets the resource folders and
 * only then fills the catalogue. The last test needs none of this, as it only turns kinds into
 * names and back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ResourceFolders.h"
#include "catalogue/Config.h"
#include "catalogue/PrefsKind.h"
#include "engine/ResetRegistry.h"
#include "engine/store/PreferenceStore.h"
#include "support/TempFolder.h"
#include "toolkit/LocalizationTable.h"

namespace {

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Config::Init appends to what is there, so each test has to start from cleared state;
        // otherwise the counts below would grow from test to test.
        engine::ResetRegistry::ResetAll();
        engine::PreferenceStore::Open(folder.Path());
        UseAppResourceFolders();  // the real tables: English, Latvian, Russian
        Config::Init();
    }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }
    // As a member, the folder is made before SetUp and removed after TearDown, so it outlasts the
    // store opened in it.
    testing_support::TempFolder folder;
};

}  // namespace

TEST_F(ConfigTest, KindsHoldTheirGamesInOrder) {
    struct Case {
        GameType type;
        std::size_t count;
        const char* first;
        const char* last;
    };
    for (const Case& c :
         {Case{GameType::Gumption, 12, "GameForDating", "GuessSourceOfSound"},
          Case{GameType::Imagination, 12, "MunchausenStory", "RaceOfTheColors"},
          Case{GameType::Education, 14, "WhereHeLives", "QuestionsForDevelopment"}}) {
        const auto list = Config::ListByType(c.type);
        // A wrong size ends the test here, before front() and back() could be called on an empty
        // list.
        ASSERT_EQ(list->size(), c.count) << GameTypeName(c.type);
        EXPECT_EQ(list->front()->Id, c.first);
        EXPECT_EQ(list->back()->Id, c.last);
    }
    EXPECT_EQ(Config::ListByType(GameType::Gumption)->at(3)->Id, "PlayingWithLetters");
}

TEST_F(ConfigTest, RecordsAreSharedAndUnique) {
    const auto first = Config::ListByType(GameType::Imagination);
    const auto second = Config::ListByType(GameType::Imagination);
    EXPECT_EQ(first.get(), second.get()) << "the kind's own list, not a copy";
    EXPECT_EQ(first->at(8).get(), second->at(8).get());

    const auto noneA = Config::ListByType(GameType::None);
    const auto noneB = Config::ListByType(GameType::None);
    EXPECT_TRUE(noneA->empty());
    EXPECT_TRUE(Config::ListByType(GameType::Favorite)->empty());
    // Both lists are still held here, so the second cannot have reused the address of a freed
    // first one.
    EXPECT_NE(noneA.get(), noneB.get()) << "a kind without games gets a new list each time";

    std::set<std::string> ids;
    for (GameType type : {GameType::Gumption, GameType::Imagination, GameType::Education}) {
        for (const auto& game : *Config::ListByType(type)) {
            EXPECT_FALSE(game->IsBonus);
            // insert() reports false for an id already in the set, which spans all three kinds, so
            // an id may not repeat across kinds either.
            EXPECT_TRUE(ids.insert(game->Id).second) << "duplicate id " << game->Id;
        }
    }
    // 12 + 12 + 14 games.
    EXPECT_EQ(ids.size(), 38u);
}

TEST_F(ConfigTest, KeysAreTheIdBehindAFixedPrefix) {
    const auto whatIf = Config::ListByType(GameType::Imagination)->at(8);
    EXPECT_EQ(whatIf->Id, "WhatIf");
    EXPECT_EQ(whatIf->TrackId(), "config.TrackId_WhatIf");
    EXPECT_EQ(whatIf->TrackTextId(), "config.TrackText_WhatIf");
}

TEST_F(ConfigTest, InitAgainAppendsAnotherCopy) {
    Config::Init();
    // The 12 games of SetUp's Init plus 12 more.
    EXPECT_EQ(Config::ListByType(GameType::Gumption)->size(), 24u);
}

TEST_F(ConfigTest, SetLanguageTakesOnlyAllowedLanguages) {
    // Starting from a known language shows that the refused German leaves it as it was.
    toolkit::LocalizationTable::SetLanguage("English");
    EXPECT_FALSE(Config::SetLanguage(engine::SystemLanguage::German));
    EXPECT_EQ(toolkit::LocalizationTable::Language(), "English");
    EXPECT_TRUE(Config::SetLanguage(engine::SystemLanguage::Latvian));
    EXPECT_EQ(toolkit::LocalizationTable::Language(), "Latvian");
    // An accepted language is also written to the store, under this key.
    EXPECT_EQ(engine::PreferenceStore::GetString("Language"), "Latvian");
}

TEST(GameTypeTest, NamesAreExactText) {
    EXPECT_EQ(GameTypeName(GameType::Favorite), "Favorite");
    EXPECT_EQ(GameTypeFromName("Education"), GameType::Education);
    // Case matters, and unknown or empty text gives no kind instead of a default one.
    EXPECT_EQ(GameTypeFromName("education"), std::nullopt);
    EXPECT_EQ(GameTypeFromName(""), std::nullopt);
    EXPECT_EQ(static_cast<int>(GameType::Favorite), 4);
}
