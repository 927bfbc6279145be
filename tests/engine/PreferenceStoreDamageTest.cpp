// The store against files that are damaged where a quick look cannot see it, a first start cut
// short, and a file that is sound but cannot be used this run.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/store/PreferenceStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Prefs = PreferenceStore;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One integer the test reads through its own connection; -1 when the query gives none.
int RawInt(const fs::path& db, const char* sql) {
    sqlite3* conn = nullptr;
    int value = -1;
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            value = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(conn);
    return value;
}

void RawExec(const fs::path& db, const char* sql) {
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &conn), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(conn, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(conn);
}

std::string RawCheck(const fs::path& db, const char* pragma) {
    sqlite3* conn = nullptr;
    std::string first;
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn, pragma, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(conn);
    return first;
}

std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm") && !name.ends_with("-journal")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Renames the key `from` to `to` (same length) in the table's row only, leaving the key's index
// entry pointing at the row: a lookup by key still finds the row, a read of the rows does not.
// The header's change counter moves so that an open connection reads the page again.
void RenameKeyBehindTheIndex(const fs::path& db, const std::string& from, const std::string& to) {
    ASSERT_EQ(from.size(), to.size());
    const int pageSize = RawInt(db, "PRAGMA page_size");
    const int root = RawInt(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'prefs'");
    ASSERT_GT(pageSize, 0);
    ASSERT_GT(root, 0);
    std::string bytes = ReadFile(db);
    const std::size_t pageStart = static_cast<std::size_t>(root - 1) * pageSize;
    std::string page = bytes.substr(pageStart, pageSize);
    std::size_t at = page.find(from);
    ASSERT_NE(at, std::string::npos) << "the key is not on the table's root page";
    ASSERT_EQ(page.find(from, at + 1), std::string::npos);
    bytes.replace(pageStart + at, from.size(), to);
    bytes[27] = static_cast<char>(static_cast<unsigned char>(bytes[27]) + 1);
    WriteFile(db, bytes);
}

class PreferenceStoreDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegistry::ResetAll();
        Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        ResetRegistry::ResetAll();
        Log::SetEchoToStderr(true);
    }
    fs::path db() const { return folder_.Path() / Prefs::kFileName; }
    void Reopen() {
        ResetRegistry::ResetAll();
        Prefs::Open(folder_.Path());
    }
    // Opens the folder with `blockedName` taken by a folder: the file stays as it is and the
    // store works from memory until the name is free again.
    void ExpectKeptAndFromMemory(const char* blockedName);
    // A closed store holding Favourites and Language.
    void WriteTwoKeys() {
        Prefs::Open(folder_.Path());
        Prefs::SetString("Favourites", "quiz,rhymes");
        Prefs::SetString("Language", "en");
        Prefs::Close();
        ResetRegistry::ResetAll();
    }
    testing_support::TempFolder folder_{"merrylarks-prefs-damage"};
};

TEST_F(PreferenceStoreDamageTest, AFileWhoseIndexNoLongerMatchesItsRowsIsMovedAside) {
    WriteTwoKeys();
    RenameKeyBehindTheIndex(db(), "Favourites", "Favouritez");
    ASSERT_EQ(RawCheck(db(), "PRAGMA quick_check"), "ok");
    ASSERT_NE(RawCheck(db(), "PRAGMA integrity_check"), "ok");
    const std::string damaged = ReadFile(db());
    {
        LogCapture cap;
        Prefs::Open(folder_.Path());
        EXPECT_GE(cap.CountAt(LogLevel::Error), 1);
        EXPECT_TRUE(cap.HasFragment("integrity_check"));
        EXPECT_TRUE(cap.HasFragment("aside"));
    }
    EXPECT_TRUE(Prefs::IsOpen());
    std::vector<fs::path> aside = AsideFiles(folder_.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged);

    // The fresh file keeps what is chosen from now on.
    Prefs::SetString("Favourites", "tongue twisters");
    Prefs::Save();
    Reopen();
    EXPECT_EQ(Prefs::GetString("Favourites"), "tongue twisters");
}

TEST_F(PreferenceStoreDamageTest, ASaveThatTheFileLosesIsAnErrorAndStaysPending) {
    WriteTwoKeys();
    Prefs::Open(folder_.Path());
    ASSERT_TRUE(Prefs::IsOpen());
    // Damaged after the check at open, while the store has the file. The store reads through
    // its log, whose index tells it when to read pages again: another connection's commit to
    // the log makes it read the damaged page.
    RenameKeyBehindTheIndex(db(), "Favourites", "Favouritez");
    RawExec(db(), "PRAGMA user_version = 1");
    Prefs::SetString("Favourites", "quiz");
    Prefs::SetString("Language", "de");
    {
        LogCapture cap;
        Prefs::Save();
        EXPECT_EQ(cap.CountAt(LogLevel::Error), 1);
        EXPECT_TRUE(cap.HasFragment("Favourites"));
        EXPECT_TRUE(cap.HasFragment("stay pending"));
    }
    EXPECT_EQ(Prefs::GetString("Favourites"), "quiz");
    // Nothing of the failed save went in: the save is one transaction.
    EXPECT_EQ(RawInt(db(),
                     "SELECT count(*) FROM prefs NOT INDEXED WHERE value = CAST('de' AS "
                     "BLOB) OR value = 'de'"),
              0);
}

TEST_F(PreferenceStoreDamageTest, ASaveThatWentThroughIsReadBackWithoutComplaint) {
    Prefs::Open(folder_.Path());
    Prefs::SetInt("Rounds", 3);
    Prefs::SetFloat("Volume", 0.5f);
    Prefs::SetString("Language", "fr");
    LogCapture cap;
    Prefs::Save();
    Prefs::DeleteKey("Rounds");
    Prefs::Save();
    EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
    EXPECT_EQ(cap.CountAt(LogLevel::Warning), 0);
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("Rounds"));
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("Language"), "fr");
}

TEST_F(PreferenceStoreDamageTest, ADatabaseWithNoTablesYetIsAFreshStoreWithoutAnError) {
    // What a first start cut short can leave: a database file, but no table in it.
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &conn), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(conn, "CREATE TABLE t(x); DROP TABLE t", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(conn);
    ASSERT_GT(fs::file_size(db()), 0u);
    LogCapture cap;
    Prefs::Open(folder_.Path());
    EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_TRUE(AsideFiles(folder_.Path()).empty());
    Prefs::SetInt("Rounds", 4);
    Prefs::Save();
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Rounds"), 4);
    EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
}

TEST_F(PreferenceStoreDamageTest, AJournalOrLogThatCannotBeWrittenKeepsTheFileAndRunsFromMemory) {
    // A file at rest has a rollback journal; one a killed run left still has its log.
    for (const bool logged : {false, true}) {
        SCOPED_TRACE(logged ? "with a log" : "with a journal");
        ResetRegistry::ResetAll();
        std::filesystem::remove_all(folder_.Path());
        std::filesystem::create_directories(folder_.Path());
        WriteTwoKeys();
        if (logged) {
            RawExec(db(), "PRAGMA journal_mode=WAL");
        }
        ExpectKeptAndFromMemory(logged ? "prefs.db-wal" : "prefs.db-journal");
    }
}

void PreferenceStoreDamageTest::ExpectKeptAndFromMemory(const char* blockedName) {
    const std::string sound = ReadFile(db());
    fs::create_directory(folder_.Path() / blockedName);
    {
        LogCapture cap;
        Prefs::Open(folder_.Path());
        EXPECT_GE(cap.CountAt(LogLevel::Error), 1);
        EXPECT_TRUE(cap.HasFragment("memory only"));
        EXPECT_FALSE(cap.HasFragment("aside"));
    }
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_TRUE(AsideFiles(folder_.Path()).empty());
    Prefs::SetString("Language", "es");
    Prefs::Save();
    EXPECT_EQ(Prefs::GetString("Language"), "es");
    EXPECT_EQ(ReadFile(db()), sound);

    // Once the name is free again, the choices are all there.
    fs::remove(folder_.Path() / blockedName);
    Reopen();
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::GetString("Favourites"), "quiz,rhymes");
    EXPECT_EQ(Prefs::GetString("Language"), "en");
}

}  // namespace
}  // namespace engine
