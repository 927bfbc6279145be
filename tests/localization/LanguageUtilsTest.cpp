/*
 * These tests cover the language helpers: short names, plural units, durations, locale names, the
 * allowed languages and the switch between them. The helpers work on shared state, namely the
 * localization table with its current language and the language setup, so a test puts these in the
 * state it needs before calling a helper. The fixture points the resource folders at the app's own
 * tables and puts the earlier folders back afterwards. Two tests depart from those tables, one by
 * clearing the folders and one by supplying its own text through a load hook.
 */
#include "localization/LanguageUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ResourceFolders.h"
#include "engine/core/Resources.h"
#include "engine/store/PreferenceStore.h"
#include "localization/The.h"
#include "support/HeadlessWorld.h"
#include "toolkit/LocalizationTable.h"

using toolkit::LocalizationTable;

namespace {

// A clean world with the app's own tables (English, Latvian, Russian).
class LanguageUtilsTest : public ::testing::Test {
protected:
    // The folder list is copied before the app's folders are put in use, so that TearDown can
    // rebuild it as it was.
    void SetUp() override {
        savedFolders_ = engine::Resources::Folders();
        UseAppResourceFolders();
    }
    // Clearing comes first so that none of the app's folders stay behind; the saved ones then
    // return in their old order. This also undoes the test that empties the list itself.
    void TearDown() override {
        engine::Resources::ClearFolders();
        for (const auto& folder : savedFolders_) {
            engine::Resources::AddFolder(folder);
        }
    }
    testing_support::HeadlessWorld world_;

private:
    std::vector<std::filesystem::path> savedFolders_;
};

}  // namespace

TEST_F(LanguageUtilsTest, ShortNamesAndTheListOfLanguages) {
    EXPECT_EQ(LanguageUtils::GetShortName(Language::Persian), "fa");
    EXPECT_EQ(LanguageUtils::GetShortName(Language::Latvian), "lv");
    EXPECT_EQ(LanguageUtils::GetShortName(Language::None), "en");
    EXPECT_EQ(LanguageUtils::GetShortName(Language::All), "en");
    EXPECT_TRUE(world_.Log().Has("No short name for language:None"));
    EXPECT_TRUE(world_.Log().Has("No short name for language:All"));

    // The list is in enum order and its size is pinned, so a new language must be counted here and
    // also be given a short name, or the loop fails.
    const auto all = LanguageUtils::GetAllLanguages();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all.front(), Language::English);
    EXPECT_EQ(all.back(), Language::Polish);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    for (Language language : all) {
        EXPECT_EQ(LanguageUtils::ShortName().count(language), 1u) << LanguageName(language);
    }
}

TEST_F(LanguageUtilsTest, PluralFormsFollowTheTablesLanguage) {
    struct Case {
        const char* language;
        std::vector<int> counts;
        const char* word;
    };
    // In Russian the last digits decide: 21 goes with 1 and 22 with 2, but 11 to 14 take the third
    // form, also after a hundred (111, 112). Latvian likewise treats 21 as singular and 11 as
    // plural, while in English only 1 is singular. Negative counts never take the singular, not
    // even -1.
    const Case cases[] = {
        {"Russian", {1, 21, 31, 101}, "секунда"},
        {"Russian", {2, 3, 4, 22, 104}, "секунды"},
        {"Russian", {0, 5, 11, 12, 14, 15, 25, 111, 112, 114, -1, -2, -21}, "секунд"},
        {"Latvian", {1, 21, 101}, "sekunde"},
        {"Latvian", {0, 2, 11, 15}, "sekundes"},
        {"English", {1}, "second"},
        {"English", {0, 2, 11, 21, 22, 101, -1}, "seconds"},
    };
    for (const Case& c : cases) {
        LocalizationTable::SetLanguage(c.language);
        for (int count : c.counts) {
            EXPECT_EQ(LanguageUtils::GetUnits(count, "Seconds", ""), c.word)
                << c.language << " " << count;
        }
    }
}

TEST_F(LanguageUtilsTest, UnitsFillTheFormat) {
    LocalizationTable::SetLanguage("Russian");
    // The number can be given as text: "пять" fills {0}, while the count 5 still selects the word
    // form "минут".
    EXPECT_EQ(LanguageUtils::GetUnits(5, "пять", "Minutes", "{0} {1}"), "пять минут");
    EXPECT_EQ(LanguageUtils::GetUnits(2, "Hours", " {0} {1}"), " 2 часа");
    // The key is the unit name plus a suffix for the form, so 7 Weeks looks up "WeeksPlu". The
    // tables lack it, and the key is shown without a warning.
    EXPECT_EQ(LanguageUtils::GetUnits(7, "Weeks", "{0} {1}"), "7 WeeksPlu")
        << "a missing unit word shows its key";
    EXPECT_EQ(world_.Log().CountAt(engine::LogLevel::Warning), 0);
}

TEST_F(LanguageUtilsTest, DurationsAsWords) {
    struct Case {
        const char* language;
        float seconds;
        const char* text;
    };
    // Fractions of a second are dropped and parts that are zero are left out: 3725 is 3600 + 2 x
    // 60 + 5, while 7201 is 2 x 3600 + 1 and so has no minutes. When every part is zero, "0
    // seconds" remains, which is also the answer for NaN. A negative time keeps its sign.
    const Case cases[] = {
        {"Russian", 0.0f, "0 секунд"},
        {"Russian", 59.9f, "59 секунд"},
        {"Russian", 60.0f, "1 минута"},
        {"Russian", 125.0f, "2 минуты 5 секунд"},
        {"Russian", 3600.0f, "1 час"},
        {"Russian", 3725.0f, "1 час 2 минуты 5 секунд"},
        {"Russian", 7201.0f, "2 часа 1 секунда"},
        {"Latvian", 3725.0f, "1 stunda 2 minūtes 5 sekundes"},
        {"English", 3725.0f, "1 hour 2 minutes 5 seconds"},
        {"English", 21.0f, "21 seconds"},
        {"English", 61.0f, "1 minute 1 second"},
        {"English", std::numeric_limits<float>::quiet_NaN(), "0 seconds"},
        {"English", -5.0f, "-5 seconds"},
    };
    for (const Case& c : cases) {
        LocalizationTable::SetLanguage(c.language);
        EXPECT_EQ(LanguageUtils::ToFullStringTime(c.seconds), c.text)
            << c.language << " " << c.seconds;
    }
}

TEST_F(LanguageUtilsTest, LocaleNamesPickTheLanguage) {
    struct Case {
        std::optional<std::string> locale;
        Language fallback;
        Language expected;
    };
    // The language code counts and the region does not, so nl_BE gives Dutch. Codes must be in
    // lower case: "EN" is not recognised and takes the fallback, as do an unsupported code and a
    // missing locale. Rows with a recognised code have a different fallback, so the two outcomes
    // cannot be confused.
    const Case cases[] = {
        {"en_US", Language::Latvian, Language::English},
        {"EN", Language::Latvian, Language::Latvian},
        {"zh", Language::Latvian, Language::Latvian},
        {std::nullopt, Language::German, Language::German},
        {"nl_BE", Language::Latvian, Language::Dutch},
        {"fa_IR", Language::Latvian, Language::Persian},
        {"lv_LV", Language::English, Language::Latvian},
        {"", Language::Polish, Language::Polish},
    };
    for (const Case& c : cases) {
        LanguageUtils::TrySetLanguage(c.locale, c.fallback);
        EXPECT_EQ(The::languageSetup().CurrentLanguage, c.expected) << c.locale.value_or("(none)");
    }
    LanguageUtils::SetLanguage(Language::Korean);
    EXPECT_EQ(LanguageUtils::GetGoogleLanguage(), "ko");
    EXPECT_EQ(LanguageUtils::GetIOSLanguage(), "ko");
}

TEST_F(LanguageUtilsTest, AllowedLanguagesNeedATableColumn) {
    // A language is allowed only if it is both in the setup's set and a column of the tables. That
    // leaves English and Russian here.
    const LanguageSetup& setup = The::languageSetup();
    EXPECT_TRUE(setup.IsLanguageAllowed(Language::English));
    EXPECT_TRUE(setup.IsLanguageAllowed(Language::Russian));
    EXPECT_FALSE(setup.IsLanguageAllowed(Language::Latvian)) << "in the tables, not in the set";
    EXPECT_FALSE(setup.IsLanguageAllowed(Language::Polish)) << "in the set, not in the tables";
    EXPECT_EQ(setup.GetAllowedLanguagesCount(), 2);
    EXPECT_EQ(setup.GetFirstAllowedLanguage(), Language::English);
    EXPECT_EQ(setup.GetFirstAllowedLanguageString(), "English");
    EXPECT_EQ(setup.GetFirstKnownCsvLanguage(), "English");
    // The default need not be an allowed language: Latvian is outside the set.
    EXPECT_EQ(setup.GetDefaultLanguage(), Language::Latvian);
}

TEST_F(LanguageUtilsTest, WithoutTablesNothingIsAllowed) {
    // With no folders there are no table columns, so no language passes the check. The getters
    // then fall back to Latvian, the default, but asking for the next language throws because
    // there is nothing to cycle through.
    engine::Resources::ClearFolders();
    const LanguageSetup& setup = The::languageSetup();
    EXPECT_EQ(setup.GetAllowedLanguagesCount(), 0);
    EXPECT_EQ(setup.GetFirstAllowedLanguage(), Language::Latvian);
    EXPECT_EQ(setup.GetFirstKnownCsvLanguage(), "Latvian");
    EXPECT_THROW(LanguageSetup::GetNextLanguage(), std::invalid_argument);
}

TEST_F(LanguageUtilsTest, NextLanguageCyclesThroughTheAllowedOnes) {
    struct Case {
        Language current;
        Language next;
    };
    // The cycle is English, Russian and back to English. Latvian is not part of it, so from there
    // it starts at the first allowed language.
    for (const Case& c :
         {Case{Language::Latvian, Language::English}, Case{Language::English, Language::Russian},
          Case{Language::Russian, Language::English}}) {
        The::languageSetup().CurrentLanguage = c.current;
        EXPECT_EQ(LanguageSetup::GetNextLanguage(), c.next) << LanguageName(c.current);
    }
    // A given name is only parsed, not checked against the tables, which have no German column.
    // Parsing is case-sensitive, so "german" throws.
    EXPECT_EQ(LanguageSetup::GetNextLanguage("German"), Language::German) << "a name is taken";
    EXPECT_THROW(LanguageSetup::GetNextLanguage("german"), std::invalid_argument);
}

TEST_F(LanguageUtilsTest, ChangeLanguageSwitchesTableAndSetup) {
    LocalizationTable::SetLanguage("Latvian");
    int changes = 0;
    auto connection = LanguageUtils::onLanguageChange().Connect([&] { ++changes; });

    // Without a name it moves to the next allowed language. The table, the setup and the stored
    // preference change together, with a single notification.
    LanguageUtils::ChangeLanguage();
    EXPECT_EQ(LocalizationTable::Language(), "English");
    EXPECT_EQ(The::languageSetup().CurrentLanguage, Language::English);
    EXPECT_EQ(engine::PreferenceStore::GetString("Language"), "English");
    EXPECT_EQ(changes, 1);

    LanguageUtils::ChangeLanguage("Latvian");
    EXPECT_EQ(LocalizationTable::Get("HoursNom"), "stunda");
    EXPECT_EQ(The::languageSetup().CurrentLanguage, Language::Latvian);

    // An unknown name throws before anything changes: the table and the setup stay Latvian, and
    // the count stays at one for each of the two successful calls. CustomLocalization::SetLanguage
    // differs, as it logs the error and still notifies.
    EXPECT_THROW(LanguageUtils::ChangeLanguage("Klingon"), std::invalid_argument);
    EXPECT_EQ(LocalizationTable::Language(), "Latvian");
    EXPECT_EQ(The::languageSetup().CurrentLanguage, Language::Latvian);
    EXPECT_EQ(changes, 2);
}

TEST_F(LanguageUtilsTest, FormatLinesUseTheTableText) {
    // The hook stands in for the table files. The row "bad" has an unclosed brace on purpose, to
    // make formatting fail.
    LocalizationTable::SetLoadHook([](const std::string& name) -> std::optional<std::string> {
        if (name == "Localization") {
            return "LanguageEnglish,English\nscore,\"{0} of {1:0.0}\"\nbad,{0\n";
        }
        return "LanguageEnglish,English\nUnknownNick,Lark\n";
    });
    LocalizationTable::SetLanguage("English");
    EXPECT_EQ(LanguageUtils::LocalizeFormat("score", {3, 2.5}), "3 of 2.5");
    std::string sb = "> ";
    // The line is added after what the string already holds and ends with a newline. The format
    // 0.0 turns 4 into "4.0", and a missing key appears as the key itself.
    LanguageUtils::AppendLocalizeFormatLine(sb, "score", {1, 4});
    LanguageUtils::AppendLocalizeFormatLine(sb, "noSuchKey", {});
    EXPECT_EQ(sb, "> 1 of 4.0\nnoSuchKey\n");
    EXPECT_EQ(LanguageUtils::LocalizeFormat("bad", {1}), "{0") << "logged, shown unformatted";
    EXPECT_TRUE(world_.Log().HasFragment("Failed to format:{0"));
    EXPECT_EQ(world_.Log().CountAt(engine::LogLevel::Warning), 0);
}

TEST_F(LanguageUtilsTest, GeneratedNamesEndInZeroTo998) {
    LocalizationTable::SetLanguage("Russian");
    std::set<int> seen;
    // If the 999 values are equally likely, 20000 draws miss a given one with a chance of about
    // e^-20, so both ends can be expected to turn up.
    for (int i = 0; i < 20000; ++i) {
        const std::string name = LanguageUtils::GenerateMyName();
        ASSERT_EQ(name.rfind("Игрок", 0), 0u) << name;
        // The prefix is cut by its size in bytes, not letters, since Cyrillic letters take more
        // than one byte each in UTF-8.
        seen.insert(std::stoi(name.substr(std::string("Игрок").size())));
    }
    // The set is sorted, so its two ends are the smallest and largest numbers drawn; 998 as the
    // largest means that 999 never came up.
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 998);
}
