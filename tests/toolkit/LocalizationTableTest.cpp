/*
 * Checks how texts are looked up from two CSV tables, one for the game and one for the engine, as
 * the language, the platform and the tables themselves change. The table under test is reached
 * through static calls, so its state is shared by the whole process. Tests that need a fresh start
 * midway call ResetAll, then set preferences or hooks before the first lookup. The fixture points
 * the resource folders at a temporary folder, where a test writes its files before it asks for a
 * text; one test feeds the tables through a load hook instead.
 */
#include "toolkit/LocalizationTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/ResetRegistry.h"
#include "engine/core/Resources.h"
#include "engine/store/PreferenceStore.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"
#include "toolkit/TextFormat.h"

using toolkit::LocalizationTable;

namespace {

// The header's first cell heads the key column, and the languages start at the second. The quoted
// cell in "multi" holds a comma and a backslash followed by n, which a lookup returns as a real
// line break. Empty cells, as in "onlyEnglish", exercise the fallback to English.
const char* const kGame =
    "LanguageEnglish,English,Latvian,Russian\n"
    "greeting,Hello,Sveiki,Привет\n"
    "onlyEnglish,Plain,,\n"
    "shared,Game text,Spēles teksts,Текст игры\n"
    "multi,\"Line one\\nLine two, and more\",,\n"
    "play,Play,Spēlēt,Играть\n"
    "play Mobile,Tap to play,Pieskaries,Нажмите\n"
    "play Controller,Press A,Spied A,Нажмите A\n"
    ",no key,is skipped,\n"
    "score,{0} of {1},{0} no {1},{0} из {1}\n"
    "broken,{0 of,,\n";

// Overlaps the game table in English and in the key "shared", adds German, and lacks Latvian and
// Russian, so both the merge and its gaps can be seen.
const char* const kEngine =
    "LanguageEnglish,English,German\n"
    "shared,Engine text,Engine-Text\n"
    "engineOnly,Engine,Motor\n";

// A world with the store in a temp folder and the resource folders pointing at a folder of
// table files that each test writes.
class LocalizationTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder list outlives a single test, so it is kept here and put back in TearDown.
        savedFolders_ = engine::Resources::Folders();
        engine::Resources::ClearFolders();
        engine::Resources::AddFolder(tables_.Path());
    }
    void TearDown() override {
        // Clearing first drops the temporary folder; the saved ones then go back in their old
        // order.
        engine::Resources::ClearFolders();
        for (const auto& folder : savedFolders_) {
            engine::Resources::AddFolder(folder);
        }
    }

    void Write(const std::string& file, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the next call reads it. Binary mode keeps each "\n" as one byte on every
        // platform.
        std::ofstream(tables_.Path() / file, std::ios::binary) << text;
    }
    // Not part of SetUp, because some tests need missing, broken or hook-fed tables.
    void WriteBoth() {
        Write("Localization.csv", kGame);
        Write("EngineLocalization.csv", kEngine);
    }

    testing_support::HeadlessWorld world_;
    testing_support::TempFolder tables_{"merrylarks-tables"};

private:
    std::vector<std::filesystem::path> savedFolders_;
};

}  // namespace

TEST_F(LocalizationTableTest, LooksUpTheCurrentLanguageOverBothTables) {
    WriteBoth();
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    // For "shared" in Latvian the engine table has no such column, so the game's text stays. For
    // "engineOnly" in Russian neither table has a Russian text, so the first language answers with
    // "Engine".
    const Case cases[] = {
        {"Latvian", "greeting", "Sveiki"},
        {"Russian", "greeting", "Привет"},
        {"Latvian", "onlyEnglish", "Plain"},   // empty cell: the first language's text
        {"English", "shared", "Engine text"},  // the engine table wins where it has the language
        {"German", "shared", "Engine-Text"},
        {"Latvian", "shared", "Spēles teksts"},  // ... and only there
        {"Russian", "engineOnly", "Engine"},
        {"English", "multi", "Line one\nLine two, and more"},
        {"English", "Greeting", "Greeting"},  // keys are case-sensitive
    };
    for (const Case& c : cases) {
        LocalizationTable::SetLanguage(c.language);
        // Stops the test at once, since texts compared under the wrong language would only add
        // misleading failures.
        ASSERT_EQ(LocalizationTable::Language(), c.language);
        EXPECT_EQ(LocalizationTable::Get(c.key, false), c.text) << c.language << " " << c.key;
    }
    EXPECT_EQ(LocalizationTable::Find(""), std::nullopt) << "the row without a key is skipped";
    // The game table's languages come first in header order, then those the engine table adds;
    // English, present in both, is listed once.
    EXPECT_EQ(LocalizationTable::KnownLanguages(),
              (std::vector<std::string>{"English", "Latvian", "Russian", "German"}));
}

TEST_F(LocalizationTableTest, PlatformVariantsWinWhereTheTableHasThem) {
    WriteBoth();
    LocalizationTable::SetLanguage("English");
    struct Case {
        bool touch;
        bool controller;
        const char* key;
        const char* text;
    };
    // Touch looks for the key with " Mobile" added, a controller for the one with " Controller".
    // With both present touch wins, so "play" gives "Tap to play".
    const Case cases[] = {
        {false, false, "play", "Play"},     {true, false, "play", "Tap to play"},
        {false, true, "play", "Press A"},   {true, true, "play", "Tap to play"},
        {true, false, "greeting", "Hello"},  // no variant: the key itself
    };
    for (const Case& c : cases) {
        // The facts change after the language was set, so the variant has to be chosen at lookup
        // and not when the tables load.
        world_.Facts().touchScreen = c.touch;
        world_.Facts().gameController = c.controller;
        EXPECT_EQ(LocalizationTable::Get(c.key), c.text) << c.touch << c.controller;
    }
}

TEST_F(LocalizationTableTest, AMissingKeyAnswersItselfAndWarnsOnce) {
    WriteBoth();
    LocalizationTable::SetLanguage("English");
    // Drops whatever loading logged, so that the count below covers the lookups alone.
    world_.Log().Clear();
    EXPECT_EQ(LocalizationTable::Get("nope"), "nope");
    EXPECT_EQ(LocalizationTable::Get("nope"), "nope");
    EXPECT_EQ(LocalizationTable::Get("quiet", false), "quiet");
    EXPECT_EQ(LocalizationTable::Find("nope"), std::nullopt);
    // The two calls for "nope" share one warning; passing false silences "quiet", and Find adds
    // none.
    EXPECT_EQ(world_.Log().CountAt(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(world_.Log().HasFragment("'nope'"));
}

// With no data at all Get answers an empty text, unlike a key missing from a loaded table, which
// answers itself.
TEST_F(LocalizationTableTest, WithoutAnyTableLookupsAnswerEmpty) {
    EXPECT_EQ(LocalizationTable::Get("greeting"), "");
    EXPECT_EQ(LocalizationTable::Find("greeting"), std::nullopt);
    EXPECT_TRUE(LocalizationTable::KnownLanguages().empty());
    EXPECT_FALSE(LocalizationTable::IsLoaded());
    EXPECT_EQ(world_.Log().Count("No localization data present", engine::LogLevel::Error), 2);
}

TEST_F(LocalizationTableTest, SelectingStoresTheLanguageAndRefreshesWidgets) {
    WriteBoth();
    int refreshes = 0;
    auto connection = LocalizationTable::OnLocalize().Connect([&] { ++refreshes; });
    std::vector<std::string> updates;
    // The hook's return value is the language name to use. This one passes the name through
    // unchanged and records it.
    LocalizationTable::SetUpdateHook([&](const std::string& name) {
        updates.push_back(name);
        return name;
    });

    EXPECT_TRUE(LocalizationTable::SelectLanguage("Russian"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(LocalizationTable::SelectLanguage("French"));
    EXPECT_EQ(refreshes, 1) << "an unknown language changes nothing";
    EXPECT_EQ(LocalizationTable::Language(), "Russian");
    // "French" is recorded although it was refused, so the hook runs before the name is checked
    // against the known languages.
    EXPECT_EQ(updates, (std::vector<std::string>{"Russian", "French"}));

    // Saved, not only set: it survives closing the store without another save.
    engine::ResetRegistry::ResetAll();
    // Opens the same folder again, so the value must come from what SelectLanguage wrote there.
    engine::PreferenceStore::Open(world_.DataFolder());
    EXPECT_EQ(engine::PreferenceStore::GetString("Language"), "Russian");
}

TEST_F(LocalizationTableTest, TheFirstLanguageIsDetectedStoredOrDefault) {
    WriteBoth();
    struct Case {
        const char* stored;    // nullptr: nothing stored
        const char* detected;  // nullptr: no detect hook
        const char* language;
    };
    // The detect hook beats the stored name, and the stored name beats the default, Latvian, which
    // is not the first column. German shows that a language found in the engine table alone can be
    // detected too.
    const Case cases[] = {
        {nullptr, nullptr, "Latvian"},
        {"Russian", nullptr, "Russian"},
        {"Russian", "English", "English"},
        {nullptr, "German", "German"},
    };
    for (const Case& c : cases) {
        engine::ResetRegistry::ResetAll();
        if (c.stored) {
            // Has to come before the call to Language() below, because that first call makes the
            // choice.
            engine::PreferenceStore::SetString("Language", c.stored);
        }
        std::vector<std::string> offered;
        if (c.detected) {
            LocalizationTable::SetDetectHook([&](const std::vector<std::string>& known) {
                offered = known;
                return std::string(c.detected);
            });
        }
        EXPECT_EQ(LocalizationTable::Language(), c.language);
        // The choice is written back whatever its source: with Russian stored and English
        // detected, the store then holds English.
        EXPECT_EQ(engine::PreferenceStore::GetString("Language"), c.language);
        if (c.detected) {
            EXPECT_EQ(offered.size(), 4u) << "the hook sees the loaded tables' languages";
        }
    }
}

TEST_F(LocalizationTableTest, AnUnknownCurrentLanguageFallsBackToTheFirst) {
    WriteBoth();
    LocalizationTable::SetDetectHook([](const auto&) { return std::string("Klingon"); });
    // The hook's answer is returned unchecked here. The lookup below finds no such column, logs it
    // and makes English, the first language, current, so the order of these lines matters.
    EXPECT_EQ(LocalizationTable::Language(), "Klingon");
    EXPECT_EQ(LocalizationTable::Get("greeting"), "Hello");
    EXPECT_TRUE(world_.Log().Has("Language not found: Klingon"));
    EXPECT_EQ(LocalizationTable::Language(), "English");
}

TEST_F(LocalizationTableTest, SettingAnUnknownLanguage) {
    WriteBoth();
    // With a usable language current, nothing changes.
    LocalizationTable::SetLanguage("English");
    LocalizationTable::SetLanguage("French");
    EXPECT_EQ(LocalizationTable::Language(), "English");
    EXPECT_EQ(LocalizationTable::Get("greeting"), "Hello");

    // With none, the texts go; an empty name also forgets the stored choice.
    engine::ResetRegistry::ResetAll();
    // A stored Russian makes the effect visible: the empty name removes it and does not fall back
    // to it.
    engine::PreferenceStore::SetString("Language", "Russian");
    LocalizationTable::SetLanguage("");
    EXPECT_FALSE(LocalizationTable::IsLoaded());
    EXPECT_FALSE(engine::PreferenceStore::HasKey("Language"));

    engine::ResetRegistry::ResetAll();
    LocalizationTable::SetLanguage("French");
    EXPECT_FALSE(LocalizationTable::IsLoaded());
    // The unknown name is kept as current though nothing is loaded for it.
    EXPECT_EQ(LocalizationTable::Language(), "French");
    LocalizationTable::SetLanguage("Latvian");
    EXPECT_EQ(LocalizationTable::Get("greeting"), "Sveiki") << "a known language loads again";
}

TEST_F(LocalizationTableTest, BrokenTablesFallBackWithoutLosingTexts) {
    struct Case {
        const char* name;
        const char* game;    // nullptr: no file
        const char* engine;  // nullptr: no file
        // A one-language file has no header: each row is a key and its text.
        const char* single;  // Latvian.csv, nullptr: no file
        std::vector<std::string> known;
        const char* key;
        const char* text;
    };
    // A header with no usable language name discards its whole table, so "greeting" answers itself
    // in the second case. In the last case the engine table is unusable, and the text from
    // Latvian.csv replaces the game table's "Sveiki" with "Čau".
    const Case cases[] = {
        {"game table missing",
         nullptr,
         kEngine,
         nullptr,
         {"English", "German"},
         "engineOnly",
         "Engine"},
        {"game header of one cell",
         "LanguageEnglish\ngreeting,Hello\n",
         kEngine,
         nullptr,
         {"English", "German"},
         "greeting",
         "greeting"},
        {"game header names no language",
         "LanguageEnglish, ,\ngreeting,Hello\n",
         kEngine,
         nullptr,
         {"English", "German"},
         "engineOnly",
         "Engine"},
        {"engine table empty",
         kGame,
         "",
         nullptr,
         {"English", "Latvian", "Russian"},
         "greeting",
         "Sveiki"},
        {"both missing: one-language resource",
         nullptr,
         nullptr,
         "greeting,Sveiki tev\n",
         {"Latvian"},
         "greeting",
         "Sveiki tev"},
        {"engine invalid: the resource adds its column",
         kGame,
         "LanguageEnglish",
         "greeting,Čau\n",
         {"English", "Latvian", "Russian"},
         "greeting",
         "Čau"},
    };
    for (const Case& c : cases) {
        engine::ResetRegistry::ResetAll();
        for (const char* file : {"Localization.csv", "EngineLocalization.csv", "Latvian.csv"}) {
            // Resetting does not delete files, so those of the previous case must go. Removing a
            // file that is not there is no error.
            std::filesystem::remove(tables_.Path() / file);
        }
        if (c.game) {
            Write("Localization.csv", c.game);
        }
        // Tests the pointer, not the text: "" still writes an empty file, which is a different
        // case from no file.
        if (c.engine) {
            Write("EngineLocalization.csv", c.engine);
        }
        if (c.single) {
            Write("Latvian.csv", c.single);
        }
        // Must match the name of Latvian.csv, as the one-language file is found by the language's
        // name.
        LocalizationTable::SetLanguage("Latvian");
        EXPECT_EQ(LocalizationTable::KnownLanguages(), c.known) << c.name;
        EXPECT_EQ(LocalizationTable::Get(c.key, false), c.text) << c.name;
    }
}

TEST_F(LocalizationTableTest, TheLoadHookFeedsEachTableOnceUntilAReload) {
    std::map<std::string, std::string> served = {{"Localization", kGame},
                                                 {"EngineLocalization", kEngine}};
    std::map<std::string, int> asked;
    LocalizationTable::SetLoadHook([&](const std::string& name) -> std::optional<std::string> {
        // Counts before looking the name up, so a request for a table that is not served would
        // show in the map as well.
        ++asked[name];
        const auto it = served.find(name);
        return it == served.end() ? std::nullopt : std::optional(it->second);
    });
    int refreshes = 0;
    auto connection = LocalizationTable::OnLocalize().Connect([&] { ++refreshes; });

    LocalizationTable::SetLanguage("English");
    LocalizationTable::SetLanguage("Russian");
    EXPECT_EQ(LocalizationTable::Get("greeting"), "Привет");
    // Two languages were set, yet each table was asked for once. Comparing the whole map also
    // proves that no other name was requested.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"Localization", 1}, {"EngineLocalization", 1}}));

    // A reload that fails keeps every text in use, and still refreshes.
    served["Localization"] = "LanguageEnglish\n";
    // Forgets the refreshes caused by setting the languages, leaving those of the reloads.
    refreshes = 0;
    LocalizationTable::Reload();
    EXPECT_TRUE(world_.Log().Has("Not loaded dict for Russian"));
    EXPECT_EQ(LocalizationTable::Get("greeting"), "Привет");
    // The engine table was still good, but its texts too must survive a reload in which the game
    // table fails.
    EXPECT_EQ(LocalizationTable::Get("engineOnly"), "Engine");
    EXPECT_EQ(refreshes, 1);

    // A good one replaces them.
    served["Localization"] = "LanguageEnglish,English,Russian\ngreeting,Hi,Здравствуйте\n";
    LocalizationTable::Reload();
    EXPECT_EQ(LocalizationTable::Get("greeting"), "Здравствуйте");
    // "play" is absent from the new game table and answers itself, so a reload replaces the old
    // texts and does not merge into them.
    EXPECT_EQ(LocalizationTable::Get("play", false), "play");
    EXPECT_EQ(LocalizationTable::KnownLanguages(),
              (std::vector<std::string>{"English", "Russian", "German"}));
    EXPECT_EQ(LocalizationTable::Language(), "Russian");
    EXPECT_EQ(refreshes, 2);
}

// The last row wins as a whole: "a,second" has no Latvian cell, so "a" falls back to that row's
// English and not to "pirmais" from the earlier row.
TEST_F(LocalizationTableTest, ARepeatedKeyKeepsItsLastRowAndWarnsOncePerTable) {
    Write("Localization.csv",
          "LanguageEnglish,English,Latvian\n"
          "a,first,pirmais\n"
          "b,x,y\n"
          "a,second\n"
          "b,x2,y2\n");
    Write("EngineLocalization.csv", kEngine);
    LocalizationTable::SetLanguage("Latvian");
    EXPECT_EQ(LocalizationTable::Get("a"), "second") << "the short last row has no Latvian";
    EXPECT_EQ(LocalizationTable::Get("b"), "y2");
    // Both "a" and "b" repeat, but they share a single warning that names the first.
    EXPECT_EQ(world_.Log().CountAt(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(world_.Log().HasFragment("repeats 2 key(s), first \"a\""));
}

// A row with no text in any language is no entry: it neither blanks the game table's text from
// the engine table nor makes a key answer an empty text.
TEST_F(LocalizationTableTest, ARowWithoutTextIsNoEntry) {
    // kGame ends with a line break, so the added text forms a row of its own; the same holds for
    // kEngine below.
    Write("Localization.csv", std::string(kGame) + "blank,,,\n");
    Write("EngineLocalization.csv", std::string(kEngine) + "greeting,,\n");
    LocalizationTable::SetLanguage("English");
    // English comes from the engine table where it has an entry, so counting its empty "greeting"
    // row as one would hide "Hello".
    EXPECT_EQ(LocalizationTable::Get("greeting"), "Hello");
    EXPECT_EQ(LocalizationTable::Find("blank"), std::nullopt);
}

// A text far past any real one is cut at 16 KiB, on a character's start, with a warning; a
// header of ten thousand columns reads each to its language.
TEST_F(LocalizationTableTest, HugeCellsAreCutAndWideHeadersRead) {
    // The single leading byte puts every two-byte character at an odd offset. One starts at 16383
    // and would be split by a cut at 16384, so 16383 bytes remain.
    std::string huge = "a";
    while (huge.size() < 100 * 1024) {
        huge += "ā";  // two bytes: the cut falls inside one
    }
    std::string header = "LanguageEnglish,English";
    std::string row = "wide,Wide";
    for (int i = 0; i < 10000; ++i) {
        header += ",L" + std::to_string(i);
        row += ",t" + std::to_string(i);
    }
    header += ",English,L9999";  // repeated names: their columns are skipped
    row += ",no,no";
    Write("Localization.csv", header + "\n" + row + "\nhuge," + huge + "\n");
    Write("EngineLocalization.csv", kEngine);
    LocalizationTable::SetLanguage("English");
    const std::string cut = LocalizationTable::Get("huge");
    EXPECT_EQ(cut.size(), 16u * 1024u - 1u);
    EXPECT_EQ(cut, huge.substr(0, cut.size()));
    EXPECT_TRUE(
        world_.Log().HasFragment("has 1 text(s) longer than 16384 bytes, first of \"huge\""));
    // The repeated English column holds "no", so this shows that the first column of a name is the
    // one read.
    EXPECT_EQ(LocalizationTable::Get("wide"), "Wide");
    LocalizationTable::SetLanguage("L9999");
    EXPECT_EQ(LocalizationTable::Get("wide"), "t9999");
    // English, the ten thousand numbered names and German; the two repeats add nothing.
    EXPECT_EQ(LocalizationTable::KnownLanguages().size(), 10002u);  // with German
}

TEST_F(LocalizationTableTest, FormatsLookedUpTexts) {
    WriteBoth();
    LocalizationTable::SetLanguage("Russian");
    EXPECT_EQ(LocalizationTable::Format("score", {"3", "5"}), "3 из 5");
    // Russian has no text here, so the English one is used. Its brace is never closed, and Format
    // returns the text unformatted and logs an error.
    EXPECT_EQ(LocalizationTable::Format("broken", {"3"}), "{0 of");
    EXPECT_EQ(world_.Log().CountAt(engine::LogLevel::Error), 1);

    struct Case {
        const char* format;
        std::vector<std::string> args;
        std::optional<std::string> out;
    };
    // Widths count characters, not bytes: "že" takes three bytes but still gets two spaces to fill
    // four, on the left for 4 and on the right for -4. In "{{{0}}}" the doubled braces become
    // single ones around the argument. The part after a colon is accepted without effect, so "7"
    // stays "7". An index without an argument, a name, or an unpaired brace gives no result.
    const Case cases[] = {
        {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
        {"{{{0}}}", {"x"}, "{x}"},
        {"[{0,4}][{0,-4}]", {"že"}, "[  že][že  ]"},
        {"{0:00}", {"7"}, "7"},
        {"{1}", {"a"}, std::nullopt},
        {"{x}", {"a"}, std::nullopt},
        {"a}b", {}, std::nullopt},
        {"{0", {"a"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolkit::FormatText(c.format, c.args), c.out) << c.format;
    }
}
