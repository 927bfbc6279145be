#include "localization/LocalizationsDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devserver/LocalServer.h"
#include "devserver/SheetServer.h"
#include "engine/ResetRegistry.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/Resources.h"
#include "engine/net/WebRequest.h"
#include "engine/time/Time.h"
#include "support/HeadlessWorld.h"
#include "support/SilentListener.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "toolkit/CsvReader.h"
#include "toolkit/LocalizationTable.h"

using devserver::SheetServer;
using toolkit::LocalizationTable;
using Downloader = LocalizationsDownloader;
using testing_support::StepUntil;

namespace {

// The game tab lists its languages in another order than the built-in table, as a sheet may.
const std::string kGameTable =
    "LanguageEnglish,Russian,English,Latvian\n"
    "menuStart.tagline,Свежая строка,Fresh tagline,Svaiga rinda\n";
const std::string kEngineTable =
    "LanguageEnglish,English,Latvian,Russian\n"
    "UnknownNick,Guest,Viesis,Гость\n";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A table of `keys` rows with texts in the three languages, as long as real texts.
std::string LargeTable(int keys, const std::string& word) {
    std::string text = "LanguageEnglish,English,Latvian,Russian\n";
    for (int i = 0; i < keys; ++i) {
        const std::string n = std::to_string(i);
        text += "large.key" + n + "," + word + " " + n + ",\"" + word + ", numurs " + n + "\"," +
                word + " номер " + n + "\\nвторая строка\n";
    }
    return text;
}

// Blocks until no table is being read; the frames are the test's to run.
void WaitForReaders() {
    while (engine::BackgroundJob::Running() > 0) {
        engine::BackgroundJob::WaitForAny(1000);
    }
}

SheetServer::Reply Table(const std::string& text) {
    SheetServer::Reply reply;
    reply.body = text;
    return reply;
}

// The app's own tables in English, the downloads pointed at a sheet server on 127.0.0.1.
class LocalizationsDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WebRequest::Limits().connectSeconds = 0.5;
        engine::WebRequest::Limits().totalSeconds = 1.0;
        engine::WebRequest::Limits().maxBodyBytes = 64 * 1024;
        sheet_.Install(server_.Http());
        server_.Start();
        ASSERT_TRUE(Downloader::SetSheetHost(server_.Url() + "/"));
        ASSERT_FALSE(Downloader::SetSheetHost("127.0.0.1:8765"));
        LocalizationTable::SetLanguage("English");
        LocalizationTable::SetLoadHook(Downloader::customResourceLoad);
        ServeBoth(Table(kGameTable), Table(kEngineTable));
    }
    void TearDown() override { sheet_.Release(); }

    void ServeBoth(const SheetServer::Reply& game, const SheetServer::Reply& engineTable) {
        sheet_.ServeReply(Downloader::gameTabId, game);
        sheet_.ServeReply(Downloader::engineTabId, engineTable);
    }

    // Both downloads, to their end.
    void Download() {
        Downloader::RedownloadLocalizationsOnlyToCacheAndResources();
        ASSERT_TRUE(StepUntil(world_, [] { return !Downloader::Busy(); }));
    }

    std::string ExportTarget(const std::string& tab) const {
        const std::string& doc = Downloader::documentId;
        return "/spreadsheets/d/" + doc + "/export?format=csv&id=" + doc + "&gid=" + tab;
    }

    testing_support::HeadlessWorld world_;
    SheetServer sheet_{Downloader::documentId};
    devserver::LocalServer server_;
};

}  // namespace

TEST_F(LocalizationsDownloaderTest, FreshTablesTakeOverWhileKeysTheSheetLacksKeepTheirTexts) {
    testing_support::TempFolder project("merrylarks-project");
    Downloader::gameLocalizationsPath = (project.Path() / "Localization.csv").string();
    Downloader::engineLocalizationPath = (project.Path() / "EngineLocalization.csv").string();
    Download();
    // Both tables are asked for; the two requests run side by side, so either may arrive first.
    std::vector<std::string> asked = sheet_.Requests();
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> expected{ExportTarget("0"), ExportTarget("1405628397")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(Downloader::documentId.size(), 44u);
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), "Fresh tagline");
    EXPECT_EQ(LocalizationTable::Get("UnknownNick"), "Guest");
    EXPECT_EQ(LocalizationTable::Get("app.title"), "Merry Larks");
    EXPECT_EQ(LocalizationTable::Get("HoursNom"), "hour");
    LocalizationTable::SetLanguage("Russian");
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), "Свежая строка");
    EXPECT_EQ(LocalizationTable::Get("HoursNom"), "час");
    EXPECT_EQ(Downloader::cachedBytes.at("Localization"), kGameTable);
    EXPECT_EQ(Downloader::cachedBytes.at("EngineLocalization"), kEngineTable);
    // A running app writes nothing.
    EXPECT_TRUE(std::filesystem::is_empty(project.Path()));
}

// Whatever comes back that is no good table, the texts in use stay and the reason is logged.
TEST_F(LocalizationsDownloaderTest, NothingButAGoodTableReplacesTheTextsInUse) {
    testing_support::SilentListener silent;
    const std::string refused = "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort());
    const std::string empty = "Empty translation document for update";
    SheetServer::Reply notFound = Table(kGameTable);
    notFound.status = 404;
    SheetServer::Reply failed = Table("LanguageEnglish,English,Latvian,Russian\nk,a,b,c\n");
    failed.status = 500;
    SheetServer::Reply cut = Table(kGameTable);
    cut.truncate = true;
    SheetServer::Reply away;
    away.redirectTo = "ftp://127.0.0.1/Localization.csv";
    struct Case {
        const char* name;
        SheetServer::Reply reply;
        std::string host;  // empty: the sheet server
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"404 with a table", notFound, "", empty},
        {"500", failed, "", empty},
        {"sign-in page", Table("<!DOCTYPE html><html><head><title>Sign in</title></head></html>"),
         "",
         "First word mismatch for translation document! Must be always: LanguageEnglish But "
         "having: <!DOCTYPE html>"},
        {"byte-order mark", Table("\xEF\xBB\xBF" + kGameTable), "",
         "First word mismatch for translation document! Must be always: LanguageEnglish But "
         "having: \xEF\xBB\xBFLanguageEnglis"},
        {"truncated", cut, "", empty},
        {"over the size limit", Table(kGameTable + std::string(70 * 1024, '#')), "", empty},
        {"redirect to ftp", away, "", empty},
        {"14 characters", Table("LanguageEnglis"), "",
         "First word in document is not LanguageEnglish"},
        {"the first word alone", Table("LanguageEnglish"), "",
         "Translation document has no Latvian column"},
        {"a language missing", Table("LanguageEnglish,English,Russian\nmenuStart.tagline,a,b\n"),
         "", "Translation document has no Latvian column"},
        {"no entries", Table("LanguageEnglish,English,Latvian,Russian\n,orphan,,\n\n"), "",
         "Translation document has no entries"},
        {"keys without texts",
         Table("LanguageEnglish,English,Latvian,Russian\nmenuStart.tagline,,,\napp.title,,,\n"), "",
         "Translation document has no entries"},
        {"no server", {}, "http://no-such-host.invalid", empty},
        {"refused", {}, refused, empty},
        {"never answers", {}, silent.Url(), empty},
    };
    const std::string shown = LocalizationTable::Get("menuStart.tagline");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world_.Log().Clear();
        ServeBoth(c.reply, c.reply);
        Downloader::SetSheetHost(c.host.empty() ? server_.Url() : c.host);
        Download();
        EXPECT_EQ(world_.Log().Count(c.logged, engine::LogLevel::Error), 2);
        if (c.logged == empty) {
            EXPECT_EQ(world_.Log().CountAt(engine::LogLevel::Warning), 2);
            EXPECT_TRUE(world_.Log().HasFragment("Localization download failed: "));
        }
        EXPECT_TRUE(Downloader::cachedBytes.empty());
        EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), shown);
    }
}

// A table broken past its header is refused whole, with the reason logged: a quote that never
// closes would put a fragment of other rows on a card, a reply cut inside a row (its length
// honest) a text cut off mid-sentence. The texts in use stay and no text becomes a key.
TEST_F(LocalizationsDownloaderTest, ATableBrokenFurtherOnIsRefusedWhole) {
    const std::string header = "LanguageEnglish,English,Latvian,Russian\n";
    const std::string good = header + "app.title,Fresh title,Svaigs,Свежий\n";
    struct Case {
        const char* name;
        std::string text;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"a quote that never closes",
         header + "menuStart.tagline,\"Fresh, never closed,b,c\napp.title,a,b,c\n",
         "Translation document is not whole: the quote opened on line 2 is never closed"},
        {"cut inside the last row", good + "menuStart.tagline,Fresh from the sh",
         "Translation document is not whole: the row on line 3 has 2 fields, its header 4"},
        {"a row with a field too many", good + "menuStart.tagline,a,b,c,d\n",
         "Translation document is not whole: the row on line 3 has 5 fields, its header 4"},
        {"cells missing, a blank language column",
         "LanguageEnglish,English,,Latvian,Russian\nmenuStart.tagline,Fresh\nx\n",
         "Translation document is not whole: the row on line 2 has 2 fields, its header 5"},
    };
    const auto builtIn = toolkit::CsvReader::ReadAll(*engine::Resources::LoadText("Localization"));
    const std::string shown = LocalizationTable::Get("menuStart.tagline");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world_.Log().Clear();
        ServeBoth(Table(c.text), Table(c.text));
        Download();
        EXPECT_EQ(world_.Log().Count(c.logged, engine::LogLevel::Error), 2);
        EXPECT_FALSE(Downloader::HasInOperationalMemory("Localization"));
        EXPECT_FALSE(Downloader::HasInOperationalMemory("EngineLocalization"));
        EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), shown);
        for (const char* language : {"English", "Latvian", "Russian"}) {
            LocalizationTable::SetLanguage(language);
            for (std::size_t row = 1; row < builtIn.size(); ++row) {
                const std::string& key = builtIn[row].front();
                if (!key.empty()) {
                    EXPECT_NE(LocalizationTable::Get(key, false), key) << language << " " << key;
                }
            }
        }
        LocalizationTable::SetLanguage("English");
    }
    // A blank line (a spreadsheet export may end with one) breaks nothing.
    ServeBoth(Table(good + "\n"), Table(kEngineTable));
    Download();
    EXPECT_EQ(LocalizationTable::Get("app.title"), "Fresh title");
}

// Rows whose cells came back empty: they are no entries, and no empty cell blanks a text the
// app has, also for a row that only the engine tab adds.
TEST_F(LocalizationsDownloaderTest, EmptyCellsNeverBlankTheTextsInUse) {
    const std::string header = "LanguageEnglish,English,Latvian,Russian\n";
    LocalizationTable::SetLanguage("Latvian");
    const std::string titleLatvian = LocalizationTable::Get("app.title");
    LocalizationTable::SetLanguage("English");
    const std::string tagline = LocalizationTable::Get("menuStart.tagline");
    ServeBoth(Table(header + "menuStart.tagline,,,\napp.title,Fresh title,,\nbrandNew.key,,,\n"),
              Table(header + "UnknownNick,Guest,Viesis,Гость\nmenuStart.tagline,,,\n"));
    Download();
    ASSERT_TRUE(Downloader::HasInOperationalMemory("EngineLocalization"));
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), tagline);
    EXPECT_EQ(LocalizationTable::Get("app.title"), "Fresh title");
    EXPECT_EQ(LocalizationTable::Get("UnknownNick"), "Guest");
    EXPECT_EQ(LocalizationTable::Find("brandNew.key"), std::nullopt);
    LocalizationTable::SetLanguage("Latvian");
    EXPECT_EQ(LocalizationTable::Get("app.title"), titleLatvian);
}

// A request that never ends would hold every job behind it; its time limit lets them go.
TEST_F(LocalizationsDownloaderTest, AHangingDownloadEndsAtItsLimitAndTheNextOneRuns) {
    SheetServer::Reply hanging = Table(kGameTable);
    hanging.pieceBytes = 1;
    hanging.pieceInterval = std::chrono::minutes(1);
    ServeBoth(hanging, Table(kEngineTable));
    Downloader::RedownloadLocalizationsOnlyToCacheAndResources();
    ASSERT_TRUE(StepUntil(world_, [] { return engine::WebRequest::InFlight() == 1; }));
    // The engine table is in, but its job waits behind the game table's; frames go on.
    const auto frame = engine::Time::FrameCount();
    world_.Step(10);
    EXPECT_EQ(engine::Time::FrameCount(), frame + 10);
    EXPECT_TRUE(Downloader::Busy());
    EXPECT_EQ(LocalizationTable::Get("UnknownNick"), "Player");

    ASSERT_TRUE(StepUntil(world_, [] { return !Downloader::Busy(); }));
    EXPECT_TRUE(world_.Log().HasFragment("timed out"));
    EXPECT_EQ(LocalizationTable::Get("UnknownNick"), "Guest");
    EXPECT_FALSE(Downloader::HasInOperationalMemory("Localization"));
}

TEST_F(LocalizationsDownloaderTest, MissingIdsSkipOnlyTheirTable) {
    const std::string doc = Downloader::documentId;
    Downloader::RedownloadLocalizations(doc, "1405628397", doc, "", "", "");
    ASSERT_TRUE(StepUntil(world_, [] { return !Downloader::Busy(); }));
    Downloader::RedownloadLocalizations("", "1405628397", doc, "0", "", "");
    ASSERT_TRUE(StepUntil(world_, [] { return !Downloader::Busy(); }));
    EXPECT_EQ(world_.Log().Count("localizationTabId not set", engine::LogLevel::Error), 2);
    EXPECT_EQ(sheet_.Requests(),
              (std::vector<std::string>{ExportTarget("1405628397"), ExportTarget("0")}));
}

TEST_F(LocalizationsDownloaderTest, ALaterDownloadReplacesTheEarlierOne) {
    Download();
    const std::string later =
        "LanguageEnglish,English,Latvian,Russian\nmenuStart.tagline,Later,L,Л\n";
    ServeBoth(Table(later), Table(kEngineTable));
    Download();
    EXPECT_EQ(Downloader::cachedBytes.size(), 2u);
    EXPECT_EQ(Downloader::cachedBytes.at("Localization"), later);
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), "Later");
}

// In the authoring tools (not playing) the project's files are rewritten, the sheet laid over
// them; the queue has no pump of its own there, yet the downloads finish.
TEST_F(LocalizationsDownloaderTest, TheAuthoringToolsRewriteTheProjectFiles) {
    testing_support::TempFolder project("merrylarks-project");
    Downloader::gameLocalizationsPath = (project.Path() / "Localization.csv").string();
    Downloader::engineLocalizationPath = (project.Path() / "EngineLocalization.csv").string();
    std::ofstream(Downloader::gameLocalizationsPath) << "LanguageEnglish,English\nold,old\n";
    world_.Facts().authoring = true;
    world_.Facts().playing = false;
    Download();
    EXPECT_EQ(ReadFile(Downloader::gameLocalizationsPath),
              "LanguageEnglish,English,Russian,Latvian\n"
              "old,old,,\n"
              "menuStart.tagline,Fresh tagline,Свежая строка,Svaiga rinda\n");
    EXPECT_EQ(ReadFile(Downloader::engineLocalizationPath), kEngineTable);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(project.Path()), {}), 2);
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), "Fresh tagline");
}

TEST_F(LocalizationsDownloaderTest, SaveToFileWritesWholeFilesOnlyInTheAuthoringTools) {
    testing_support::TempFolder project("merrylarks-project");
    const std::string target = (project.Path() / "Localization.csv").string();
    Downloader::SaveToFile(kGameTable, target);
    EXPECT_FALSE(std::filesystem::exists(target));  // playing
    world_.Facts().authoring = true;
    world_.Facts().playing = false;
    Downloader::SaveToFile(kGameTable, "");
    EXPECT_TRUE(world_.Log().Has("Not possible to save localization text - empty path for saving"));

    // A file that cannot be put in place leaves nothing half-written behind.
    std::filesystem::create_directory(project.Path() / "taken");
    Downloader::SaveToFile(kGameTable, (project.Path() / "taken").string());
    Downloader::SaveToFile(kGameTable, (project.Path() / "missing" / "x.csv").string());
    EXPECT_EQ(world_.Log().CountAt(engine::LogLevel::Error), 2);
    EXPECT_TRUE(std::filesystem::is_directory(project.Path() / "taken"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(project.Path()), {}), 1);

    Downloader::SaveToFile(kGameTable, target);
    EXPECT_EQ(ReadFile(target), kGameTable);
}

TEST_F(LocalizationsDownloaderTest, FilesSkinsAndTheLoadHook) {
    testing_support::TempFolder project("merrylarks-project");
    const std::string game = (project.Path() / "Localization.csv").string();
    const std::string skin = (project.Path() / "skin.csv").string();
    std::ofstream(game) << "LanguageEnglish,English\nbase,base\n";
    std::ofstream(skin) << "LanguageEnglish,English\nskin,skin\n";
    EXPECT_TRUE(Downloader::FileEquals(game, game));
    EXPECT_FALSE(Downloader::FileEquals(game, skin));
    EXPECT_FALSE(Downloader::FileEquals(game, (project.Path() / "none.csv").string()));

    Downloader::gameLocalizationsPath = game;
    Downloader::ApplySkinLocalizations("skin.csv", project.Path().string() + "/");
    EXPECT_EQ(ReadFile(game), ReadFile(skin));
    Downloader::CopyFile((project.Path() / "none.csv").string(), game);
    EXPECT_TRUE(world_.Log().HasFragment("none.csv -> "));
    EXPECT_EQ(ReadFile(game), ReadFile(skin));

    EXPECT_EQ(Downloader::customResourceLoad("NoSuchTable"), std::nullopt);
    EXPECT_EQ(Downloader::customResourceLoad("EngineLocalization"),
              engine::Resources::LoadText("EngineLocalization"));
}

// A table of a megabyte is read on a worker: frames go on with the texts in use meanwhile, no
// row of it is read on the main thread, and the first frame after the worker is through puts
// it in place. A reset while a worker reads waits for it.
TEST_F(LocalizationsDownloaderTest, ALargeTableIsReadOffTheMainThread) {
    engine::WebRequest::Limits().totalSeconds = 60;
    engine::WebRequest::Limits().maxBodyBytes = 16u << 20;
    const std::string large = LargeTable(15'000, "Fresh") +
                              "menuStart.tagline,Fresh tagline,Svaiga rinda,Свежая строка\n";
    ServeBoth(Table(large), Table(kEngineTable));
    const std::string shown = LocalizationTable::Get("menuStart.tagline");
    const std::size_t rowsRead = toolkit::CsvReader::RowsReadOnThisThread();

    Downloader::RedownloadLocalizationsOnlyToCacheAndResources();
    ASSERT_TRUE(StepUntil(
        world_, [] { return engine::BackgroundJob::Running() > 0 || !Downloader::Busy(); }));
    ASSERT_EQ(engine::BackgroundJob::Running(), 1u) << "the game table is being read";
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), shown);
    WaitForReaders();
    world_.Step();
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), "Fresh tagline");
    EXPECT_EQ(LocalizationTable::Get("large.key14999"), "Fresh 14999");
    ASSERT_TRUE(StepUntil(world_, [] { return !Downloader::Busy(); }));
    EXPECT_EQ(LocalizationTable::Get("UnknownNick"), "Guest");
    EXPECT_EQ(toolkit::CsvReader::RowsReadOnThisThread(), rowsRead);
    EXPECT_EQ(Downloader::cachedBytes.at("Localization"), large);

    Downloader::RedownloadLocalizationsOnlyToCacheAndResources();
    ASSERT_TRUE(StepUntil(
        world_, [] { return engine::BackgroundJob::Running() > 0 || !Downloader::Busy(); }));
    engine::ResetRegistry::ResetAll();
    EXPECT_EQ(engine::BackgroundJob::Running(), 0u);
    EXPECT_FALSE(Downloader::Busy());
}

// One rule for a preview run and the translator's pull: what a preview shows for a sheet is
// what the app shows once the pull has written the project's files. Keys the sheet lost keep
// their texts, and no empty cell, of either tab, replaces a text.
TEST_F(LocalizationsDownloaderTest, APreviewShowsWhatThePullShips) {
    // The app's own tables, a few hundred kilobytes: more time than the small fixtures get.
    engine::WebRequest::Limits().totalSeconds = 60;
    engine::WebRequest::Limits().maxBodyBytes = 4u << 20;
    const std::string builtInGame = *engine::Resources::LoadText("Localization");
    const std::string builtInEngine = *engine::Resources::LoadText("EngineLocalization");
    const auto withRow = [](std::string table, const std::string& key, const std::string& row) {
        const std::size_t at = table.find("\n" + key + ",");
        const std::size_t end = table.find('\n', at + 1);
        return table.replace(at + 1, end - at, row.empty() ? row : row + "\n");
    };
    std::string game = withRow(builtInGame, "menuStart.tagline", "");
    game = withRow(game, "menuSelection.labelSelectedGameGumption",
                   "menuSelection.labelSelectedGameGumption,Sharp Wits,,Смекалка");
    game = withRow(game, "menuSelection.labelSelectedGameImagination",
                   "menuSelection.labelSelectedGameImagination,Fancy,Fantāzija,Фантазия");
    game += "brandNew.key,New,Jauns,Новый\n";
    const std::string engineTable =
        builtInEngine + "menuSelection.labelSelectedGameEducation,Study,,\n";
    ServeBoth(Table(game), Table(engineTable));

    struct Case {
        const char* name;
        const char* key;
        const char* language;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"deleted key", "menuStart.tagline", "English",
         "Spoken party games for friends and family"},
        {"empty cell", "menuSelection.labelSelectedGameGumption", "Latvian", "Atjautība"},
        {"beside an empty cell", "menuSelection.labelSelectedGameGumption", "English",
         "Sharp Wits"},
        {"new key", "brandNew.key", "Russian", "Новый"},
        {"changed text", "menuSelection.labelSelectedGameImagination", "Latvian", "Fantāzija"},
        {"engine tab, its language", "menuSelection.labelSelectedGameEducation", "English",
         "Study"},
        {"engine tab, the others", "menuSelection.labelSelectedGameEducation", "Latvian",
         "Mācīšanās"},
        {"engine tab, the others", "menuSelection.labelSelectedGameEducation", "Russian",
         "Обучение"},
    };
    const auto check = [&cases](const char* run) {
        for (const Case& c : cases) {
            LocalizationTable::SetLanguage(c.language);
            EXPECT_EQ(LocalizationTable::Get(c.key, false), c.text)
                << run << ": " << c.name << ", " << c.language;
        }
    };
    Download();
    check("preview");

    testing_support::TempFolder project("merrylarks-project");
    std::ofstream(project.Path() / "Localization.csv", std::ios::binary) << builtInGame;
    std::ofstream(project.Path() / "EngineLocalization.csv", std::ios::binary) << builtInEngine;
    Downloader::gameLocalizationsPath = (project.Path() / "Localization.csv").string();
    Downloader::engineLocalizationPath = (project.Path() / "EngineLocalization.csv").string();
    world_.Facts().authoring = true;
    world_.Facts().playing = false;
    Download();
    check("pull");

    // The app as it ships after the pull: the project's files are its tables.
    const std::vector<std::filesystem::path> folders = engine::Resources::Folders();
    engine::ResetRegistry::ResetAll();
    engine::Resources::ClearFolders();
    engine::Resources::AddFolder(project.Path());
    check("shipped");
    engine::Resources::ClearFolders();
    for (const auto& folder : folders) {
        engine::Resources::AddFolder(folder);
    }
}

// A sheet may bring thousands of columns and rows the app never shows, and whatever is kept
// stays in memory for the run: only the key and the app's languages are kept (the first
// column of each, in the sheet's order), and no more than kMaxRows rows, with a warning.
TEST_F(LocalizationsDownloaderTest, AHostileTabKeepsOnlyWhatTheAppShows) {
    engine::WebRequest::Limits().totalSeconds = 60;
    engine::WebRequest::Limits().maxBodyBytes = 4u << 20;
    std::string wide = "LanguageEnglish,Russian,Klingon,English, Latvian ,English";
    std::string wideRow = "menuStart.tagline,Широкая,Qapla,\"Wide, and kept\",Plata,Second";
    for (int j = 0; j < 3000; ++j) {
        wide += ",Language" + std::to_string(j);
        wideRow += ",filler";
    }
    wide += "\n" + wideRow + "\n";
    std::string tall = "LanguageEnglish,English,Latvian,Russian\n";
    const std::size_t rows = Downloader::kMaxRows + 5;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string n = std::to_string(r);
        tall += "tall.key" + n + ",Tall " + n + ",Garš " + n + ",Высокий " + n + "\n";
    }
    ServeBoth(Table(wide), Table(tall));
    Download();

    EXPECT_EQ(Downloader::cachedBytes.at("Localization"),
              "LanguageEnglish,Russian,English, Latvian \n"
              "menuStart.tagline,Широкая,\"Wide, and kept\",Plata\n");
    EXPECT_EQ(LocalizationTable::KnownLanguages(),
              (std::vector<std::string>{"English", "Latvian", "Russian"}));
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), "Wide, and kept");
    LocalizationTable::SetLanguage("Latvian");
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), "Plata");

    const std::string last = std::to_string(Downloader::kMaxRows - 1);
    EXPECT_EQ(LocalizationTable::Get("tall.key" + last), "Garš " + last);
    const std::string cut = "tall.key" + std::to_string(Downloader::kMaxRows);
    EXPECT_EQ(LocalizationTable::Get(cut, false), cut);
    EXPECT_EQ(world_.Log().Count("Translation document \"EngineLocalization\" has " +
                                     std::to_string(rows) + " rows; only the first " +
                                     std::to_string(Downloader::kMaxRows) + " are used",
                                 engine::LogLevel::Warning),
              1);
    // The texts outside the tabs stay.
    EXPECT_EQ(LocalizationTable::Get("app.title"), "Merry Larks");
}

// A tab's reply is held whole while it comes in, both tabs' at once: one past kMaxTableBytes
// fails as over the size limit even where the general limit is higher, and the texts stay.
TEST_F(LocalizationsDownloaderTest, ATabPastItsByteLimitIsRefused) {
    engine::WebRequest::Limits().totalSeconds = 60;
    engine::WebRequest::Limits().maxBodyBytes = 16u << 20;
    std::string big = LargeTable(1, "Big");
    const std::string row = "big.filler,Big,Liels,Большой\n";
    while (big.size() <= Downloader::kMaxTableBytes) {
        big += row;
    }
    const std::string shown = LocalizationTable::Get("menuStart.tagline");
    ServeBoth(Table(big), Table(kEngineTable));
    Download();
    EXPECT_TRUE(world_.Log().HasFragment("Response body over the size limit of " +
                                         std::to_string(Downloader::kMaxTableBytes) + " bytes"));
    EXPECT_EQ(LocalizationTable::Get("menuStart.tagline"), shown);
    EXPECT_FALSE(Downloader::cachedBytes.contains("Localization"));
    EXPECT_EQ(LocalizationTable::Get("UnknownNick"), "Guest") << "the other tab is let through";
    EXPECT_EQ(engine::WebRequest::Limits().maxBodyBytes, 16u << 20);
}
