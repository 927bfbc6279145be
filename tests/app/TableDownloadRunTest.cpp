// The real binary fetching its tables from the dev server on 127.0.0.1: a translator's edit
// shows in the running app once the download is through, a dead server leaves the built-in
// texts, and the authoring run writes the project's files only from a good table.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ResourceFolders.h"
#include "devserver/LocalServer.h"
#include "devserver/SheetServer.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Resources.h"
#include "localization/LocalizationsDownloader.h"
#include "support/AppProcess.h"
#include "support/TempFolder.h"

using devserver::SheetServer;
using testing_support::RunApp;
using testing_support::RunResult;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `table` with the row that starts with `rowStart` replaced by `row`.
std::string WithRow(std::string table, const std::string& rowStart, const std::string& row) {
    const std::size_t at = table.find("\n" + rowStart);
    EXPECT_NE(at, std::string::npos) << rowStart;
    if (at == std::string::npos) {
        return table;
    }
    const std::size_t end = table.find('\n', at + 1);
    return table.replace(at + 1, end - at - 1, row);
}

// The built-in tables of this build with a translator's edits: the start screen's tagline and
// the Quick Wits title in the game table, two unit words in the engine table (which no screen
// shows yet).
struct EditedTables {
    EditedTables() {
        engine::ResetRegistry::ResetAll();
        UseAppResourceFolders();
        builtInGame = engine::Resources::LoadText("Localization").value_or("");
        builtInEngine = engine::Resources::LoadText("EngineLocalization").value_or("");
        engine::ResetRegistry::ResetAll();
        game =
            WithRow(builtInGame, "menuStart.tagline,",
                    "menuStart.tagline,Fresh from the sheet,Svaigi no tabulas,Свежее из таблицы");
        game = WithRow(game, "menuSelection.labelSelectedGameGumption,",
                       "menuSelection.labelSelectedGameGumption,Sharp Wits,Atjautība,Смекалка");
        engineTable = WithRow(builtInEngine, "MinutesPlu,", "MinutesPlu,mins,minūtes,минут");
        engineTable = WithRow(engineTable, "SecondsPlu,", "SecondsPlu,secs,sekundes,секунд");
    }
    std::string builtInGame, builtInEngine, game, engineTable;
};

SheetServer::Reply Body(const std::string& text) {
    SheetServer::Reply reply;
    reply.body = text;
    return reply;
}

std::string LabelText(const nlohmann::json& report, const std::string& path) {
    for (const auto& label : report["labels"]) {
        if (label["path"] == path) {
            return label["text"];
        }
    }
    return "(no label " + path + ")";
}

// Whether some label of the report contains `fragment`.
bool AnyLabelHas(const nlohmann::json& report, const std::string& fragment) {
    for (const auto& label : report["labels"]) {
        if (label["text"].get<std::string>().find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class TableDownloadRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetRegistry::ResetAll();
        sheet_.Install(server_.Http());
        server_.Start();
    }
    void TearDown() override {
        sheet_.Release();
        engine::ResetRegistry::ResetAll();
    }

    // The first report comes before the first frame, when the download has not begun; the
    // second once it is through; the third on the Quick Wits list.
    RunResult RunScript(const std::string& sheetHost) {
        const auto script = folder_.Path() / "run.txt";
        std::ofstream(script) << "report before.json\n"
                                 "settle\n"
                                 "report settled.json\n"
                                 "wait 2.5\n"
                                 "tap UI/MainMenu/Cards/ButtonGumption\n"
                                 "wait 0.5\n"
                                 "report list.json\n";
        const std::string dir = folder_.Path().string();
        return RunApp("--language English --data-dir '" + dir + "' --sheet-host " + sheetHost +
                          " --script '" + script.string() + "'",
                      "cd '" + dir + "' && ");
    }
    nlohmann::json Report(const char* name) {
        std::ifstream in(folder_.Path() / name);
        return nlohmann::json::parse(in);
    }

    EditedTables tables_;
    SheetServer sheet_{LocalizationsDownloader::documentId};
    devserver::LocalServer server_;
    testing_support::TempFolder folder_;
};

}  // namespace

TEST_F(TableDownloadRunTest, TheRunShowsTheBuiltInTextsUntilTheDownloadIsThrough) {
    sheet_.ServeReply(LocalizationsDownloader::gameTabId, Body(tables_.game));
    sheet_.ServeReply(LocalizationsDownloader::engineTabId, Body(tables_.engineTable));
    const RunResult run = RunScript(server_.Url());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(sheet_.Requests().size(), 2u);

    EXPECT_EQ(LabelText(Report("before.json"), "UI/Start/Tagline"),
              "Spoken party games for friends and family");
    // The start screen stays two seconds of the run's time; settling runs frames only as
    // the download needs them, so it is still up, with the fresh text.
    EXPECT_EQ(LabelText(Report("settled.json"), "UI/Start/Tagline"), "Fresh from the sheet");
    const nlohmann::json list = Report("list.json");
    EXPECT_EQ(LabelText(list, "UI/Selection/Header/Title"), "Sharp Wits");
    EXPECT_FALSE(AnyLabelHas(list, "menuSelection.")) << "no label fell back to its key";
}

// A server that takes seconds to answer costs the run no more of its time: the start screen
// is still up once the tables are in.
TEST_F(TableDownloadRunTest, ASlowServerDoesNotMoveTheRunsClock) {
    SheetServer::Reply slow = Body(tables_.game);
    slow.pieceBytes = tables_.game.size() / 12 + 1;
    slow.pieceInterval = std::chrono::milliseconds(250);
    sheet_.ServeReply(LocalizationsDownloader::gameTabId, slow);
    sheet_.ServeReply(LocalizationsDownloader::engineTabId, Body(tables_.engineTable));
    const RunResult run = RunScript(server_.Url());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(LabelText(Report("settled.json"), "UI/Start/Tagline"), "Fresh from the sheet");
}

TEST_F(TableDownloadRunTest, WithTheServerDownTheBuiltInTextsStay) {
    const std::string url = server_.Url();
    server_.Stop();
    const RunResult run = RunScript(url);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Localization download failed"), std::string::npos) << run.output;

    EXPECT_EQ(LabelText(Report("settled.json"), "UI/Start/Tagline"),
              "Spoken party games for friends and family");
    const nlohmann::json list = Report("list.json");
    EXPECT_EQ(LabelText(list, "UI/Selection/Header/Title"), "Quick Wits");
    EXPECT_FALSE(AnyLabelHas(list, "menuSelection."));
}

// tools/pull-texts: the authoring run replaces the project's tables with the downloaded ones,
// and leaves them as they were when a reply is no good table.
TEST_F(TableDownloadRunTest, TheAuthoringRunWritesTheProjectFilesOnlyFromGoodTables) {
    const std::filesystem::path resources = folder_.Path() / "Assets" / "Resources";
    std::filesystem::create_directories(resources);
    const auto writeProject = [&] {
        std::ofstream(resources / "Localization.csv", std::ios::binary) << tables_.builtInGame;
        std::ofstream(resources / "EngineLocalization.csv", std::ios::binary)
            << tables_.builtInEngine;
    };
    writeProject();
    const std::string dir = folder_.Path().string();
    const std::string run =
        "--authoring --data-dir '" + dir + "/data' --sheet-host " + server_.Url();

    sheet_.ServeReply(LocalizationsDownloader::gameTabId, Body(tables_.game));
    sheet_.ServeReply(LocalizationsDownloader::engineTabId, Body(tables_.engineTable));
    const RunResult good = RunApp(run, "cd '" + dir + "' && ");
    ASSERT_EQ(good.status, 0) << good.output;
    EXPECT_EQ(ReadFile(resources / "Localization.csv"), tables_.game);
    EXPECT_EQ(ReadFile(resources / "EngineLocalization.csv"), tables_.engineTable);
    EXPECT_FALSE(std::filesystem::exists(resources / "Localization.csv.partial"));

    // A sign-in page for one tab, a header-only table for the other: nothing changes.
    writeProject();
    SheetServer::Reply signIn = Body("<!DOCTYPE html><html><body>Sign in</body></html>");
    signIn.contentType = "text/html";
    sheet_.ServeReply(LocalizationsDownloader::gameTabId, signIn);
    sheet_.ServeReply(LocalizationsDownloader::engineTabId,
                      Body("LanguageEnglish,English,Latvian,Russian\n"));
    const RunResult bad = RunApp(run, "cd '" + dir + "' && ");
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_NE(bad.output.find("was not fetched"), std::string::npos) << bad.output;
    EXPECT_EQ(ReadFile(resources / "Localization.csv"), tables_.builtInGame);
    EXPECT_EQ(ReadFile(resources / "EngineLocalization.csv"), tables_.builtInEngine);

    // Broken tables: a quote that never closes, a reply cut inside a row with an honest length.
    // Refused with the reason, and nothing written.
    writeProject();
    sheet_.ServeReply(LocalizationsDownloader::gameTabId,
                      Body(WithRow(tables_.game, "menuStart.tagline,",
                                   "menuStart.tagline,\"Fresh from the sheet,b,c")));
    sheet_.ServeReply(LocalizationsDownloader::engineTabId,
                      Body(tables_.engineTable.substr(0, tables_.engineTable.find(",mins,") + 4)));
    const RunResult broken = RunApp(run, "cd '" + dir + "' && ");
    EXPECT_EQ(broken.status, 1) << broken.output;
    // The open quote runs on to the next quote of the table, which leaves a row of the wrong
    // width; the cut row is too short.
    EXPECT_NE(broken.output.find("Translation document is not whole: the row on line 3"),
              std::string::npos)
        << broken.output;
    EXPECT_NE(broken.output.find("has 2 fields, its header 4"), std::string::npos) << broken.output;
    EXPECT_EQ(broken.output.find("fetched into"), std::string::npos) << broken.output;
    EXPECT_EQ(ReadFile(resources / "Localization.csv"), tables_.builtInGame);
    EXPECT_EQ(ReadFile(resources / "EngineLocalization.csv"), tables_.builtInEngine);

    // Outside a project folder the run refuses at once.
    const RunResult elsewhere = RunApp(run, "cd '" + (folder_.Path() / "data").string() + "' && ");
    EXPECT_EQ(elsewhere.status, 2) << elsewhere.output;
}
