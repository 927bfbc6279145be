/*
 * These tests check how the starting language is chosen and how the scene component applies that
 * choice and then downloads fresh tables. The detection tests prepare the device facts, the stored
 * preference and the launch address of a headless world, then ask for the language directly. The
 * fixture tests add the component to a scene and step the world against a local sheet server.
 * Inputs have to be in place before the component is added, because it picks its language at that
 * moment, while its download waits for a frame.
 */
#include "localization/CustomLocalization.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/Prefs.h"
#include "devserver/LocalServer.h"
#include "devserver/SheetServer.h"
#include "engine/core/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "localization/LanguageUtils.h"
#include "localization/LocalizationsDownloader.h"
#include "localization/The.h"
#include "support/HeadlessWorld.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "toolkit/LocalizationTable.h"

using engine::SystemLanguage;
using toolkit::LocalizationTable;

namespace {

// One row of the detection table: three inputs and the language they must give. The launch address
// is set for each row, but the preference is written only when there is something to store. Rows
// without a logged line leave the log unchecked.
struct Choice {
    SystemLanguage device;
    std::string stored;  // empty: nothing stored
    std::string launchAddress;
    std::string expected;
    std::string logged = {};  // a line that must be logged
};

}  // namespace

// With the app's tables (English, Latvian, Russian): the launch argument, then the stored
// choice, then the device language, each only when usable, then the app's first language.
TEST(CustomLocalizationDetectTest, TheFirstUsableChoiceWins) {
    // Start of the log line for a stored or launch name that is no Language value at all. Polish
    // and German are values without a table column, so they are passed over and their rows expect
    // no line.
    const std::string notFound = "Exception - detected language not found in list: ";
    // Names must match in case, so "russian" is refused. The address is percent-decoded
    // ("%52ussian" gives Russian), its "#top" part is ignored, and the first of two language
    // parameters wins. A parameter that is empty or has no value falls through to the next source.
    const std::vector<Choice> choices = {
        {SystemLanguage::English, "", "", "English"},
        {SystemLanguage::Russian, "", "", "Russian"},
        {SystemLanguage::Latvian, "", "", "Latvian"},
        {SystemLanguage::English, "Russian", "", "Russian"},
        {SystemLanguage::Russian, "Latvian", "", "Latvian"},
        {SystemLanguage::German, "", "", "Latvian"},
        {SystemLanguage::Italian, "", "", "Latvian",
         "Exception - not existing Application.systemLanguage: Italian Requested value "
         "'Italian' was not found."},
        {SystemLanguage::Unknown, "", "", "Latvian",
         "Exception - not existing Application.systemLanguage: Unknown Requested value "
         "'Unknown' was not found."},
        {SystemLanguage::English, "Klingon", "", "English",
         notFound + "Klingon Requested value 'Klingon' was not found."},
        {SystemLanguage::Latvian, "None", "", "Latvian"},
        {SystemLanguage::English, "English", "app?language=Russian", "Russian"},
        {SystemLanguage::English, "", "https://x.test/play?language=%52ussian#top", "Russian"},
        {SystemLanguage::English, "", "app?language=Latvian&language=Russian", "Latvian"},
        {SystemLanguage::Russian, "Latvian", "app?language=Polish", "Latvian"},
        {SystemLanguage::English, "Latvian", "app?language=Klingon", "Latvian",
         notFound + "Klingon Requested value 'Klingon' was not found."},
        {SystemLanguage::Russian, "", "app?language", "Russian"},
        {SystemLanguage::English, "Russian", "app?&&=&language=&x=%", "Russian"},
        {SystemLanguage::English, "", "app?language=russian", "English",
         notFound + "russian Requested value 'russian' was not found."},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE("stored \"" + c.stored + "\", address \"" + c.launchAddress + "\"");
        // A fresh world for each row, since a preference or log line left by an earlier row could
        // decide this one.
        testing_support::HeadlessWorld world;
        world.Facts().systemLanguage = c.device;
        world.Facts().launchAddress = c.launchAddress;
        // Skipping the write keeps the preference absent, as on a first start, instead of storing
        // an empty name.
        if (!c.stored.empty()) {
            Prefs::SetString(PrefsKind::Language, c.stored);
        }
        EXPECT_EQ(CustomLocalization::DetectLanguage({}), c.expected);
        if (!c.logged.empty()) {
            EXPECT_TRUE(world.Log().Has(c.logged));
        }
    }
}

TEST(CustomLocalizationDetectTest, TablesWithoutAnAllowedLanguageStartInTheirFirst) {
    testing_support::HeadlessWorld world;
    // The first header cell heads the key column, so Latvian is the only language in this table.
    // Russian, both stored and on the device, has no column and is passed over, and Latvian is
    // taken although it is not in the allowed set.
    LocalizationTable::SetLoadHook([](const std::string&) -> std::optional<std::string> {
        return "LanguageEnglish,Latvian\nkey,teksts\n";
    });
    world.Facts().systemLanguage = SystemLanguage::Russian;
    Prefs::SetString(PrefsKind::Language, "Russian");
    EXPECT_EQ(CustomLocalization::DetectLanguage({}), "Latvian");
}

TEST(CustomLocalizationSetLanguageTest, SetsTheSetupAndAlwaysNotifies) {
    testing_support::HeadlessWorld world;
    int notified = 0;
    LanguageUtils::onLanguageChange().Add([&] { ++notified; });
    EXPECT_EQ(CustomLocalization::SetLanguage("Polish"), "Polish");
    EXPECT_EQ(The::languageSetup().CurrentLanguage, Language::Polish);
    // An unknown name is logged as an error and leaves Polish in place, and the return value is
    // the language still in force. Listeners are told all the same, hence two notifications for
    // two calls.
    EXPECT_EQ(CustomLocalization::SetLanguage("Klingon"), "Polish");
    EXPECT_EQ(world.Log().CountAt(engine::LogLevel::Error), 1);
    EXPECT_TRUE(world.Log().HasFragment("'Klingon' was not found."));
    EXPECT_EQ(notified, 2);
}

namespace {

// A scene with the component, its downloads pointed at a sheet server on 127.0.0.1.
class CustomLocalizationTest : public ::testing::Test {
protected:
    // The sheet's replies are installed before the server starts, and the address is read only
    // once it runs. All of this comes before a test adds the component, whose first frame already
    // downloads from that host.
    void SetUp() override {
        sheet_.Install(server_.Http());
        server_.Start();
        LocalizationsDownloader::SetSheetHost(server_.Url());
    }
    // Runs before the fixture's members are destroyed, so the sheet is released while the server
    // still exists.
    void TearDown() override { sheet_.Release(); }

    // Members are destroyed in reverse order: the server goes first, while the sheet installed in
    // it is still there, and the world goes last.
    testing_support::HeadlessWorld world_;
    devserver::SheetServer sheet_{LocalizationsDownloader::documentId};
    devserver::LocalServer server_;
};

}  // namespace

TEST_F(CustomLocalizationTest, ItChoosesTheLanguageAtOnceAndFetchesTheTablesAtItsFirstFrame) {
    devserver::SheetServer::Reply fresh;
    fresh.body = "LanguageEnglish,English,Latvian,Russian\nmenuStart.tagline,New,Jauns,Новый\n";
    sheet_.ServeReply(LocalizationsDownloader::gameTabId, fresh);
    world_.Facts().systemLanguage = SystemLanguage::Russian;
    auto& component = world_.GetScene().CreateRoot("Loc").AddComponent<CustomLocalization>();
    EXPECT_EQ(CustomLocalization::Instance.Get(), &component);
    EXPECT_EQ(LocalizationTable::Language(), "Russian");
    EXPECT_EQ(The::languageSetup().CurrentLanguage, Language::Russian);
    EXPECT_EQ(engine::PreferenceStore::GetString("Language"), "Russian");
    // Adding the component has already set the table, the setup and the stored preference, yet
    // nothing is requested before a frame runs.
    EXPECT_TRUE(sheet_.Requests().empty());

    // The table's later choices reach the setup through the update hook.
    LocalizationTable::SetLanguage("English");
    EXPECT_EQ(The::languageSetup().CurrentLanguage, Language::English);

    // Being idle is not enough as a condition, because it could also hold before the first frame
    // has begun a download. The table in memory shows that one has finished.
    ASSERT_TRUE(testing_support::StepUntil(world_, [] {
        return !LocalizationsDownloader::Busy() &&
               LocalizationsDownloader::HasInOperationalMemory("Localization");
    }));
    EXPECT_EQ(sheet_.Requests().size(), 2u);
    // English was selected before the download ended, so this shows that the new table is in use
    // and that the selected language outlived the swap.
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), "New");

    // At most one lives: a second destroys its own object.
    world_.GetScene().CreateRoot("Second").AddComponent<CustomLocalization>();
    // The duplicate's object is looked for only after a frame has passed. The request count is
    // compared again below to show that it started no download of its own.
    world_.Step();
    EXPECT_EQ(world_.Find("Second"), nullptr);
    EXPECT_EQ(CustomLocalization::Instance.Get(), &component);
    world_.Step(5);
    EXPECT_EQ(sheet_.Requests().size(), 2u);
}

TEST_F(CustomLocalizationTest, CheckMakesOneWhenThereIsNone) {
    // Both calls come before any frame, so the second must already find the component made by the
    // first; otherwise there would be two objects and two log lines.
    CustomLocalization::Check();
    CustomLocalization::Check();
    world_.Step();
    EXPECT_NE(world_.Find("_Loc"), nullptr);
    EXPECT_EQ(world_.GetScene().FindObjectsOfType<CustomLocalization>(true).size(), 1u);
    EXPECT_EQ(world_.Log().Count("Creating new Custom Localization game object!"), 1);
}

// The user's choice on the settings screen, Latvian included, is the language of every later
// start; the device language only decides the first.
TEST(CustomLocalizationRestartTest, AStoredChoiceSurvivesEveryRestart) {
    testing_support::TempFolder device("merrylarks-device");
    // One app run: a new world over the same device folder, which is all that is meant to carry
    // over. The store is opened before the component is added, because the component reads the
    // stored choice as it is created.
    const auto run = [&](const std::function<void()>& whileRunning) {
        testing_support::HeadlessWorld world;
        engine::PreferenceStore::Open(device.Path());
        LocalizationsDownloader::SetSheetHost("http://127.0.0.1:9");  // no server
        world.Facts().systemLanguage = SystemLanguage::English;
        world.GetScene().CreateRoot("Loc").AddComponent<CustomLocalization>();
        world.Step(2);
        whileRunning();
    };
    run([] {
        EXPECT_EQ(LocalizationTable::Language(), "English");
        LanguageUtils::ChangeLanguage("Latvian");
    });
    // The second restart shows that the first did not overwrite the stored Latvian with the
    // device's English.
    for (int restart = 0; restart < 2; ++restart) {
        run([] {
            EXPECT_EQ(LocalizationTable::Language(), "Latvian");
            EXPECT_EQ(The::languageSetup().CurrentLanguage, Language::Latvian);
            EXPECT_EQ(Prefs::GetString(PrefsKind::Language, ""), "Latvian");
        });
    }
}
