/*
 * Puts a key-value store kept in an SQLite file through saves, reopening, kills, locks, a full
 * disk, damaged files and folders it cannot write. The store's state is static, so the fixture
 * resets it around a test, and Reopen resets it once more so that what is read next came from the
 * disk. The Raw helpers look at the file through SQLite connections of their own, apart from the
 * store's. The crash tests fork a child that uses the store and is killed, then the parent opens
 * what it left. Flush counters show how often a save reached the disk.
 */
#include "engine/store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "StoreFlushCounter.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "support/EngineWorld.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Prefs = PreferenceStore;

// The test's own folder, and the store's file in it.
class StoreFolder : public testing_support::TempFolder {
public:
    // Tests that need a second store, or a new folder for each child, make further instances
    // beside the fixture's.
    StoreFolder() : TempFolder("merrylarks-prefs") {}
    const fs::path& path() const { return Path(); }
    fs::path db() const { return Path() / Prefs::kFileName; }
};

// A missing file reads as an empty string, so tests that need the file to exist check that by
// other means.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The C++ standard fixes the sequence of mt19937, so a seed gives the same bytes on each run and a
// failure can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(gen() & 0xff);
    }
    return bytes;
}

// Every file in `folder` whose name starts with "prefs.db.corrupt-" (side files excluded).
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    // The order of directory entries is unspecified, so a caller that finds several files must not
    // rely on which comes first.
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-journal") &&
            !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The form used in the names of files moved aside, in UTC: 0 gives 19700101-000000. Those 15
// characters and the closing NUL fit the buffer.
std::string UtcStampAt(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// Compares the bits because == calls 0.0f and -0.0f equal, and a lost sign would go unseen.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Runs fixed SQL on a database through its own connection (the test's view of the file).
void RawExec(const fs::path& db, const std::string& sql) {
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &conn), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and a null pointer, which is what
    // success leaves, must not reach the string's constructor.
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(conn);
    // Asserted last, because a failed ASSERT returns at once and would leave the connection open.
    // It ends this helper only; the calling test goes on.
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// One integer the test reads through its own connection; -1 when the query gives none.
int RawInt(const fs::path& db, const char* sql) {
    sqlite3* conn = nullptr;
    // Without the create flag a missing file is an error here, and is not quietly made as an empty
    // database.
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        count = sqlite3_column_int(stmt, 0);
    }
    // Finalizing a null statement does nothing, so this also serves when the prepare failed.
    sqlite3_finalize(stmt);
    sqlite3_close(conn);
    return count;
}

int RawRowCount(const fs::path& db) {
    return RawInt(db, "SELECT count(*) FROM prefs");
}

// A row of a file as the store wrote it before keys and strings were text: every key and every
// string a blob.
struct OldRow {
    std::string key;
    // In the rows written here 0 is an integer, 1 a float and 2 a string. A row of kind 9 is one
    // the store does not know.
    int kind;
    // The alternative held decides how the value is bound, whatever the kind says.
    std::variant<std::int64_t, double, std::string> value;
};

void WriteOldFormFile(const fs::path& db, const std::vector<OldRow>& rows) {
    RawExec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &conn), SQLITE_OK);
    // One transaction around the inserts, so that a file of hundreds of rows does not wait for the
    // disk at each.
    sqlite3_exec(conn, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(conn, "INSERT INTO prefs VALUES(?1, ?2, ?3)", -1, &insert, nullptr),
        SQLITE_OK);
    for (const OldRow& row : rows) {
        // The column's TEXT affinity leaves blobs as they are, so the key stays a blob. An empty
        // key still has a non-null data pointer and becomes a blob of no bytes, not a NULL that
        // the column would refuse. SQLITE_STATIC copies nothing, which is fine while the row
        // outlives the step.
        sqlite3_bind_blob64(insert, 1, row.key.data(), row.key.size(), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, row.kind);
        if (const auto* i = std::get_if<std::int64_t>(&row.value)) {
            sqlite3_bind_int64(insert, 3, *i);
        } else if (const auto* d = std::get_if<double>(&row.value)) {
            sqlite3_bind_double(insert, 3, *d);
        } else {
            const std::string& bytes = std::get<std::string>(row.value);
            sqlite3_bind_blob64(insert, 3, bytes.data(), bytes.size(), SQLITE_STATIC);
        }
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // A statement has to be reset before it can be bound again. The old bindings stay, but the
        // next pass sets all three.
        sqlite3_reset(insert);
    }
    // sqlite3_close refuses a connection that still has a statement, so this comes first.
    sqlite3_finalize(insert);
    EXPECT_EQ(sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(conn);
}

// What the sqlite3 shell prints for `sql` on `db`; nullopt when there is no shell here.
std::optional<std::string> ShellQuery(const fs::path& db, const std::string& sql) {
    // Asked first, so that a machine without the shell gives nullopt and not an empty answer.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) {
        return std::nullopt;
    }
    // The SQL stands in double quotes for the command shell. It may hold single quotes, as
    // key='Language' does, but no double quotes, dollar signs or backquotes.
    const std::string command = "sqlite3 '" + db.string() + "' \"" + sql + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string out;
    char buffer[256];
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    pclose(pipe);
    return out;
}

// The database header's write version: 2 while the file is in write-ahead-log mode, 1 with a
// rollback journal.
int WriteVersion(const fs::path& db) {
    const std::string bytes = ReadBytes(db);
    // The byte at offset 18 needs a file of at least 19 bytes. A shorter or missing file gives 0,
    // which is neither of the two modes.
    return bytes.size() > 18 ? bytes[18] : 0;
}

// Flushes of the disk so far, by all connections opened since the test began.
int Flushes() {
    return store_testing::StoreFlushesSoFar().Total();
}

// Forks; the child runs `body` and is expected to end itself. Returns the wait status.
template <typename Body>
int RunChild(Body body) {
    // The child starts with a copy of the parent's memory, the store's state included. Its test
    // failures stay in its own copy, so it can report only through its exit status, shared memory
    // or the files it writes.
    pid_t pid = fork();
    if (pid == 0) {
        Log::SetEchoToStderr(false);
        body();
        // Reached if the body returns. _exit skips destructors and exit handlers, and keeps the
        // child from going on to run the remaining tests.
        _exit(0);
    }
    EXPECT_GT(pid, 0);
    // This is the raw status, to be read with WIFEXITED, WIFSIGNALED and their companions.
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return status;
}

// Forgets everything in memory (as a new process would) and opens `folder` again.
void Reopen(const fs::path& folder) {
    // The reset closes the store without saving, so pending changes are lost here and a later read
    // shows what the file held.
    ResetRegistry::ResetAll();
    Prefs::Open(folder);
}

void KillSelf(int) {
    // SIGKILL cannot be caught, so the process gets no chance to tidy up. Both kill and getpid may
    // be called from a signal handler.
    kill(getpid(), SIGKILL);
}

// A flag a forked child sets and the parent reads after the child is gone: whether the child
// was inside a Save when it was killed.
class SharedFlag {
public:
    // Ordinary memory is copied at a fork, and the parent would not see the child's writes. A
    // shared anonymous mapping stays one page for both and outlives the child. It starts as zeros,
    // so the flag begins unset.
    SharedFlag()
        : flag_(static_cast<volatile int*>(mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE,
                                                MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {}
    ~SharedFlag() { munmap(const_cast<int*>(flag_), sizeof(int)); }
    // A copy would unmap the same page a second time.
    SharedFlag(const SharedFlag&) = delete;
    SharedFlag& operator=(const SharedFlag&) = delete;
    void Set(bool on) { *flag_ = on ? 1 : 0; }
    bool IsSet() const { return *flag_ != 0; }

private:
    // Volatile, so that the stores around a Save are really made, and in order, even though the
    // process may die between them.
    volatile int* flag_;
};

// The value stored under `key` as the file holds it, as text; "(none)" when it holds no row.
std::string RawValue(const fs::path& db, const std::string& key) {
    sqlite3* conn = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Stays when there is no such row. A row that holds an empty string or NULL gives "" instead,
    // so the two can be told apart.
    std::string value = "(none)";
    // The cast lets one helper read any kind: the float 0.5 comes back as "0.5". The key is bound
    // as text, and since SQLite does not hold a blob equal to a text, a row with a blob key is not
    // found.
    if (sqlite3_prepare_v2(conn, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(conn);
    return value;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the store is opened, because only connections opened after it are counted.
        store_testing::CountStoreFlushes();
        ResetRegistry::ResetAll();
        Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        // Closes the store while its folder still exists; the fixture's members are destroyed
        // after this.
        ResetRegistry::ResetAll();
        Log::SetEchoToStderr(true);
    }
    StoreFolder folder_;
};

// ---- memory and basics ----------------------------------------------------------------------

TEST_F(PreferenceStoreTest, WorksInMemoryBeforeAnyOpen) {
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_TRUE(Prefs::FilePath().empty());
    Prefs::SetInt("a", 5);
    Prefs::SetFloat("b", 1.5f);
    Prefs::SetString("c", "x");
    LogCapture cap;
    // With no file opened, a save has nowhere to write. That is a normal state and must not be
    // logged at any level.
    Prefs::Save();
    EXPECT_EQ(cap.Entries().size(), 0u);
    EXPECT_EQ(Prefs::GetInt("a"), 5);
    EXPECT_EQ(Prefs::GetFloat("b"), 1.5f);
    EXPECT_EQ(Prefs::GetString("c"), "x");
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("missing"));
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PreferenceStoreTest, ResetClearsMemory) {
    Prefs::SetInt("a", 1);
    ResetRegistry::ResetAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
}

// Open makes the missing folders on the way, two levels of them here. A first start is worth a log
// line, but neither a warning nor an error.
TEST_F(PreferenceStoreTest, MissingFileStartsEmptyAndSaysSo) {
    fs::path nested = folder_.path() / "deeper" / "data";
    LogCapture cap;
    Prefs::Open(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::FilePath(), nested / "prefs.db");
    EXPECT_TRUE(cap.HasFragment("No preference file at"));
    EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
    EXPECT_EQ(cap.CountAt(LogLevel::Warning), 0);
    EXPECT_FALSE(Prefs::HasKey("anything"));
}

TEST_F(PreferenceStoreTest, ValuesOfEachTypeSurviveSaveAndReopen) {
    // The edges of float: a negative zero, the largest, smallest normal and smallest subnormal
    // values, and the infinities. The last literal, 2^24 + 1, has no float of its own and is
    // already rounded to 16777216 by the compiler.
    const float kFloats[] = {0.1f,
                             -0.0f,
                             3.14159274f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::lowest(),
                             std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             16777217.0f};
    Prefs::Open(folder_.path());
    Prefs::SetInt("int", 42);
    Prefs::SetInt("int min", std::numeric_limits<int>::min());
    Prefs::SetInt("int max", std::numeric_limits<int>::max());
    Prefs::SetInt("int zero", 0);
    for (std::size_t i = 0; i < std::size(kFloats); ++i) {
        Prefs::SetFloat("float " + std::to_string(i), kFloats[i]);
    }
    // Kept out of the table because SQLite turns a bound NaN into NULL. Its bits cannot be
    // expected back, so the check below asks only whether the value is some NaN.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetString("string", "hello");
    Prefs::SetString("empty string", "");
    Prefs::Save();
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());

    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("int"), 42);
    EXPECT_EQ(Prefs::GetInt("int min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetInt("int max"), std::numeric_limits<int>::max());
    EXPECT_TRUE(Prefs::HasKey("int zero"));
    // The default differs from the stored zero, so a lost row would show as 9. The 99 for the
    // floats and the "default" for the empty string serve in the same way.
    EXPECT_EQ(Prefs::GetInt("int zero", 9), 0);
    for (std::size_t i = 0; i < std::size(kFloats); ++i) {
        float got = Prefs::GetFloat("float " + std::to_string(i), 99.0f);
        EXPECT_TRUE(SameBits(got, kFloats[i])) << i << ": " << got << " vs " << kFloats[i];
    }
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetString("string"), "hello");
    EXPECT_TRUE(Prefs::HasKey("empty string"));
    EXPECT_EQ(Prefs::GetString("empty string", "default"), "");
}

TEST_F(PreferenceStoreTest, CloseSaves) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "two");
    Prefs::Close();
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetString("b"), "two");
}

// Close lets go of the file but not of the values in memory.
TEST_F(PreferenceStoreTest, ValuesStayReadableAfterClose) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("a", 1);
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// One key of each sort of later change: added, replaced and deleted. The file must keep the three
// rows of the save, with the old value of "changed" and with "deleted" still there.
TEST_F(PreferenceStoreTest, UnsavedChangesAreNotOnDiskAfterResetWithoutSave) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("saved", 1);
    Prefs::SetInt("changed", 1);
    Prefs::SetInt("deleted", 1);
    Prefs::Save();
    Prefs::SetInt("unsaved", 2);
    Prefs::SetInt("changed", 2);
    Prefs::DeleteKey("deleted");
    ResetRegistry::ResetAll();  // closes without saving
    EXPECT_FALSE(Prefs::IsOpen());
    // The reset also emptied the memory, so even the saved key is gone until the next open.
    EXPECT_FALSE(Prefs::HasKey("saved"));
    EXPECT_EQ(RawRowCount(folder_.db()), 3);

    Prefs::Open(folder_.path());
    EXPECT_EQ(Prefs::GetInt("saved"), 1);
    EXPECT_EQ(Prefs::GetInt("changed"), 1);
    EXPECT_EQ(Prefs::GetInt("deleted"), 1);
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
}

TEST_F(PreferenceStoreTest, DeleteKeyPersistsAfterSave) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("keep", 1);
    Prefs::SetInt("drop", 2);
    Prefs::Save();
    Prefs::DeleteKey("drop");
    // Deleting a key that does not exist must not disturb the save that follows.
    Prefs::DeleteKey("never there");
    EXPECT_FALSE(Prefs::HasKey("drop"));
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_TRUE(Prefs::HasKey("keep"));
    EXPECT_FALSE(Prefs::HasKey("drop"));
    EXPECT_EQ(RawRowCount(folder_.db()), 1);
}

TEST_F(PreferenceStoreTest, DeleteAllPersistsAfterSave) {
    Prefs::Open(folder_.path());
    for (int i = 0; i < 20; ++i) {
        Prefs::SetInt("k" + std::to_string(i), i);
    }
    Prefs::Save();
    Prefs::DeleteAll();
    // Set between the DeleteAll and its save. The save has to clear the twenty old rows and still
    // keep this one, so the order of the two calls counts.
    Prefs::SetString("after", "yes");
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_FALSE(Prefs::HasKey("k0"));
    EXPECT_FALSE(Prefs::HasKey("k19"));
    EXPECT_EQ(Prefs::GetString("after"), "yes");
    EXPECT_EQ(RawRowCount(folder_.db()), 1);

    // This time nothing is set afterwards, so the file must end with no rows and not with the last
    // one left over.
    Prefs::DeleteAll();
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_FALSE(Prefs::HasKey("after"));
    EXPECT_EQ(RawRowCount(folder_.db()), 0);
}

// Three keys that differ in case alone are three rows. Deleting one must leave the others.
TEST_F(PreferenceStoreTest, KeysAreCaseSensitive) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("Volume", 1);
    Prefs::SetInt("volume", 2);
    Prefs::SetInt("VOLUME", 3);
    EXPECT_FALSE(Prefs::HasKey("vOLUME"));
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("Volume"), 1);
    EXPECT_EQ(Prefs::GetInt("volume"), 2);
    EXPECT_EQ(Prefs::GetInt("VOLUME"), 3);
    EXPECT_FALSE(Prefs::HasKey("vOLUME"));
    Prefs::DeleteKey("volume");
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_TRUE(Prefs::HasKey("Volume"));
    EXPECT_FALSE(Prefs::HasKey("volume"));
}

TEST_F(PreferenceStoreTest, WrongTypeReadGivesTheDefault) {
    // Run twice, on values just set and on values read back from the file, since the type must
    // hold in both. Nothing is converted: the string "12" is no integer, and 3 is no float.
    auto check = [] {
        EXPECT_EQ(Prefs::GetInt("f", -1), -1);
        EXPECT_EQ(Prefs::GetInt("s", -1), -1);
        EXPECT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(Prefs::GetFloat("s", -1.0f), -1.0f);
        EXPECT_EQ(Prefs::GetString("i", "d"), "d");
        EXPECT_EQ(Prefs::GetString("f", "d"), "d");
        EXPECT_EQ(Prefs::GetInt("i", -1), 3);
        EXPECT_EQ(Prefs::GetFloat("f", -1.0f), 2.5f);
        EXPECT_EQ(Prefs::GetString("s", "d"), "12");
        EXPECT_TRUE(Prefs::HasKey("i") && Prefs::HasKey("f") && Prefs::HasKey("s"));
    };
    Prefs::Open(folder_.path());
    Prefs::SetInt("i", 3);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "12");
    check();
    Prefs::Save();
    Reopen(folder_.path());
    check();
}

// The type belongs to the value, not to the key. The new string takes over the old row, so one row
// remains and an integer read gives its default.
TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("k", 1);
    Prefs::Save();
    Prefs::SetString("k", "now a string");
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "now a string");
    EXPECT_EQ(RawRowCount(folder_.db()), 1);
}

TEST_F(PreferenceStoreTest, OddKeysAndValuesRoundTrip) {
    // A megabyte of random bytes, 1,048,576 of them, which is neither UTF-8 nor small enough for
    // one database page.
    const std::string megabyte = RandomBytes(1 << 20, 7);
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"", "the empty key"},
        {"quote'", "it's \"quoted\""},
        {"'; DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
        {"Robert'); DROP TABLE prefs;--", "x"},
        {"Latviešu valoda", "Ģērbies, mīļā!"},
        {"русский язык", "Съешь же ещё этих мягких французских булок"},
        {"emoji \xF0\x9F\x8E\xB5", "\xF0\x9F\x90\xA6 larks"},
        {std::string("nul\0inside", 10), std::string("a\0b\0c", 5)},
        {"not utf-8 \xff\xfe\xc3", "\x80\x81\xc0\xaf"},
        {"?", "?1 ?2 :name @x $y"},
        {"%", "%s %d %n"},
        {"long value", megabyte},
        {std::string(4096, 'k'), "long key"},
    };
    Prefs::Open(folder_.path());
    for (const auto& [key, value] : pairs) {
        Prefs::SetString(key, value);
    }
    // Shares "nul" with a key above. If keys were cut at the NUL, the two would collide, and
    // HasKey("nul") below would be true. The length 9 is needed because a plain literal would stop
    // at the NUL.
    Prefs::SetInt(std::string("nul\0other", 9), 5);
    Prefs::Save();
    Reopen(folder_.path());
    for (const auto& [key, value] : pairs) {
        EXPECT_TRUE(Prefs::HasKey(key)) << key.substr(0, 40);
        // Not EXPECT_EQ, which would print the whole megabyte on a mismatch.
        EXPECT_TRUE(Prefs::GetString(key, "missing") == value) << key.substr(0, 40);
    }
    EXPECT_FALSE(Prefs::HasKey("nul"));
    EXPECT_EQ(Prefs::GetInt(std::string("nul\0other", 9)), 5);
    // The thirteen pairs and the one integer make 14 rows. The hostile-looking keys and values are
    // data like the rest, and the table still stands.
    EXPECT_EQ(RawRowCount(folder_.db()), static_cast<int>(pairs.size()) + 1);
    // Text where it is UTF-8 without a NUL; the rest (the NUL keys, the one not UTF-8, and of
    // the values those two and the random megabyte) as blobs.
    EXPECT_EQ(RawInt(folder_.db(), "SELECT count(*) FROM prefs WHERE typeof(key) = 'blob'"), 3);
    EXPECT_EQ(RawInt(folder_.db(),
                     "SELECT count(*) FROM prefs WHERE kind = 2 AND typeof(value) = 'blob'"),
              3);
}

// ---- files from before keys and strings were text ----------------------------------------

TEST_F(PreferenceStoreTest, AFileOfBlobKeysOpensWholeAndItsFirstSaveStoresThemAsText) {
    const std::string notUtf8 = "not utf-8 \xff";
    const std::string nulKey("nul\0key", 7);
    // Eight rows that cover the three known kinds, an empty key, a key and a value that are not
    // UTF-8, a key with a NUL inside, and a kind the store does not know.
    WriteOldFormFile(folder_.db(), {{"Language", 2, std::string("Latviešu")},
                                    {"Favourites", 2, std::string("quiz,rhymes")},
                                    {"Volume", 1, 0.5},
                                    {"Rounds", 0, std::int64_t{3}},
                                    {"", 2, std::string()},
                                    {notUtf8, 2, std::string("\xc3(")},
                                    {nulKey, 0, std::int64_t{1}},
                                    {"Future", 9, std::int64_t{1}}});
    auto blobKeys = [&] {
        return RawInt(folder_.db(), "SELECT count(*) FROM prefs WHERE typeof(key) = 'blob'");
    };
    // Used before and after the conversion, so the values must read the same from either form of
    // the file.
    auto expectValues = [&] {
        EXPECT_EQ(Prefs::GetString("Language"), "Latviešu");
        EXPECT_EQ(Prefs::GetString("Favourites"), "quiz,rhymes");
        EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
        EXPECT_TRUE(Prefs::HasKey(""));
        EXPECT_EQ(Prefs::GetString(notUtf8), "\xc3(");
        EXPECT_EQ(Prefs::GetInt(nulKey), 1);
    };
    {
        LogCapture cap;
        Prefs::Open(folder_.path());
        EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
        EXPECT_EQ(cap.CountAt(LogLevel::Warning), 1) << "the row of unknown kind";
    }
    expectValues();
    EXPECT_EQ(Prefs::GetInt("Rounds"), 3);
    // The conversion waits for a save: after the open all eight keys are still blobs.
    EXPECT_EQ(blobKeys(), 8) << "opening writes no row";

    // A deleted key must not come back from its old row, nor a set one stand beside it.
    Prefs::DeleteKey("Rounds");
    // This key's old row was skipped at the open, yet the new value must replace that row.
    Prefs::SetInt("Future", 4);
    Prefs::Close();
    // Eight rows less "Rounds". "Future" was replaced and adds none.
    EXPECT_EQ(RawRowCount(folder_.db()), 7);
    // These two are the key with the byte 0xff and the key with a NUL.
    EXPECT_EQ(blobKeys(), 2) << "only the keys that are not text stay blobs";
    // The one string left as a blob is "\xc3(": 0xc3 opens a two-byte sequence, and "(" cannot
    // continue it.
    EXPECT_EQ(RawInt(folder_.db(),
                     "SELECT count(*) FROM prefs WHERE kind = 2 AND typeof(value) = 'blob'"),
              1);
    {
        LogCapture cap;
        Reopen(folder_.path());
        EXPECT_EQ(cap.CountAt(LogLevel::Warning) + cap.CountAt(LogLevel::Error), 0);
    }
    expectValues();
    EXPECT_FALSE(Prefs::HasKey("Rounds"));
    EXPECT_EQ(Prefs::GetInt("Future"), 4);

    // Compared with a text literal, the key is found only if it is now stored as text.
    const std::optional<std::string> shell =
        ShellQuery(folder_.db(), "select * from prefs where key='Language'");
    // The checks above have run by now, so a machine without the shell misses this last one alone.
    if (!shell) {
        GTEST_SKIP() << "no sqlite3 shell here (tools/setup installs it)";
    }
    // The shell's default output puts | between the columns and ends the row with a newline.
    EXPECT_EQ(*shell, "Language|2|Latviešu\n");
}

TEST_F(PreferenceStoreTest, ChildKilledWhileStoringABlobFileAsTextLosesNothing) {
    std::vector<OldRow> rows;
    for (int i = 0; i < 300; ++i) {
        rows.push_back({"key " + std::to_string(i), 2, "value " + std::to_string(i)});
    }
    // Far larger than a page, so the conversion also has to carry a value that is spread over many
    // pages.
    rows.push_back({"big", 2, std::string(100000, 'b')});
    const fs::path original = folder_.path() / "old.db";
    WriteOldFormFile(original, rows);
    const int total = static_cast<int>(rows.size());
    // Each run starts from the same old file, which is written once and then copied.
    auto copyInto = [&](const StoreFolder& folder) {
        fs::copy_file(original, folder.db(), fs::copy_options::overwrite_existing);
    };

    // How long that first save takes here, so that the kills spread over all of it.
    std::chrono::microseconds saveTime;
    {
        StoreFolder timing;
        copyInto(timing);
        Prefs::Open(timing.path());
        const auto start = std::chrono::steady_clock::now();
        // No value was changed, yet this save has work to do: it rewrites the blob rows as text.
        Prefs::Save();
        saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        // The store has to let go of the file before the timing folder is removed.
        ResetRegistry::ResetAll();
    }
    constexpr int kRuns = 30;
    SharedFlag inSave;
    int killedInSave = 0;
    for (int run = 0; run < kRuns; ++run) {
        StoreFolder folder;
        copyInto(folder);
        // Spreads the kills from the start of the save to nearly twice its length. With a save of
        // 3000us, run 0 waits 1us, run 15 waits 3001us and run 29 waits 5801us. The added 1
        // matters, because a timer set to zero is not armed at all.
        const long delayUs = 1 + saveTime.count() * 2 * run / kRuns;
        inSave.Set(false);
        int status = RunChild([&] {
            Prefs::Open(folder.path());
            signal(SIGALRM, KillSelf);
            itimerval timer{};
            // tv_usec must stay below a million, so the delay is split: 1500000us is one second
            // and 500000us.
            timer.it_value.tv_sec = delayUs / 1000000;
            timer.it_value.tv_usec = delayUs % 1000000;
            // Set before the timer is armed, so that a kill after the shortest delay still counts
            // as one inside the save.
            inSave.Set(true);
            setitimer(ITIMER_REAL, &timer, nullptr);
            Prefs::Save();
            inSave.Set(false);
            // A save that finished in time waits here for the kill, so each child ends by the
            // signal and the parent can demand that of all the runs.
            for (;;) {
                pause();
            }
        });
        killedInSave += inSave.IsSet();
        ASSERT_TRUE(WIFSIGNALED(status)) << delayUs;
        ASSERT_EQ(WTERMSIG(status), SIGKILL) << delayUs;
        // All of the file in one form or the other, never a mix.
        const int blobs =
            RawInt(folder.db(), "SELECT count(*) FROM prefs WHERE typeof(key) = 'blob'");
        // The conversion is one transaction. After a kill the 301 keys are either all still blobs
        // or all text.
        EXPECT_TRUE(blobs == 0 || blobs == total) << delayUs << "us: " << blobs << " blobs";

        LogCapture cap;
        Reopen(folder.path());
        EXPECT_EQ(cap.CountAt(LogLevel::Error), 0) << delayUs;
        int whole = 0;
        for (int i = 0; i < 300; ++i) {
            // Adds 1 for each value that came back right, which leaves one check to report in
            // place of three hundred.
            whole += Prefs::GetString("key " + std::to_string(i)) == "value " + std::to_string(i);
        }
        EXPECT_EQ(whole, 300) << delayUs;
        EXPECT_EQ(Prefs::GetString("big"), std::string(100000, 'b')) << delayUs;
        ResetRegistry::ResetAll();
    }
    // Without a kill inside the save the runs would prove nothing, so at least one is demanded.
    EXPECT_GE(killedInSave, 1) << "a save takes " << saveTime.count() << "us";
}

// The difference of two readings of the counters is what happened between them. Not even a write
// may reach the file when nothing changed, let alone a flush.
TEST_F(PreferenceStoreTest, SaveWithNoChangesDoesNotWrite) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("a", 1);
    Prefs::Save();
    const store_testing::StoreFlushes before = store_testing::StoreFlushesSoFar();
    Prefs::Save();
    Prefs::SetInt("a", 1);  // the same value again is no change
    Prefs::Save();
    const store_testing::StoreFlushes idle = store_testing::StoreFlushesSoFar() - before;
    EXPECT_EQ(idle.writes, 0);
    EXPECT_EQ(idle.Total(), 0);
    // The counterpart: a real change does move the counter, so the zeros above are not those of a
    // counter that is not attached.
    Prefs::SetInt("a", 2);
    Prefs::Save();
    EXPECT_GT((store_testing::StoreFlushesSoFar() - before).writes, 0);
}

TEST_F(PreferenceStoreTest, ASaveIsOneTransactionAndOneFlush) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("first", 1);
    Prefs::Save();  // the first save into a new log also flushes the log's header
    // Two sizes of save, 2 keys and then 102, with the string counted in. The flushes must not
    // grow with the changes.
    for (const int changes : {1, 101}) {
        for (int i = 0; i < changes; ++i) {
            // The value is the count itself, 1 and then 101, so k0 really changes in the second
            // round.
            Prefs::SetInt("k" + std::to_string(i), changes);
        }
        Prefs::SetString("s", std::to_string(changes));
        const store_testing::StoreFlushes before = store_testing::StoreFlushesSoFar();
        Prefs::Save();
        const store_testing::StoreFlushes save = store_testing::StoreFlushesSoFar() - before;
        EXPECT_EQ(save.wal, 1) << changes << " changes";
        // The total equals the log's own count, so the save flushed nothing else.
        EXPECT_EQ(save.Total(), 1) << changes << " changes";
    }
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("k100"), 101);
    EXPECT_EQ(Prefs::GetString("s"), "101");
}

TEST_F(PreferenceStoreTest, OpenOnAnOpenStoreSavesAndClosesItFirst) {
    StoreFolder other;
    Prefs::Open(folder_.path());
    Prefs::SetInt("first", 1);
    // No Save was called for the first folder. Opening the second must write "first" there, and
    // must also clear it from memory so that it does not leak into the new file.
    Prefs::Open(other.path());
    EXPECT_EQ(Prefs::FilePath(), other.db());
    EXPECT_FALSE(Prefs::HasKey("first"));
    Prefs::SetInt("second", 2);
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("first"), 1);
    EXPECT_FALSE(Prefs::HasKey("second"));
    Reopen(other.path());
    EXPECT_EQ(Prefs::GetInt("second"), 2);
    EXPECT_FALSE(Prefs::HasKey("first"));
}

TEST_F(PreferenceStoreTest, ChangesMadeBeforeOpenStayPendingOnTopOfTheFile) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("on disk", 1);
    Prefs::SetInt("overridden", 1);
    Prefs::SetInt("removed", 1);
    Prefs::Save();
    ResetRegistry::ResetAll();

    // Set while no file is open. Open must lay these over the rows it reads and not the other way
    // round, so "overridden" stays 2 although the file says 1.
    Prefs::SetInt("overridden", 2);
    Prefs::SetInt("early", 3);
    Prefs::Open(folder_.path());
    Prefs::DeleteKey("removed");
    EXPECT_EQ(Prefs::GetInt("on disk"), 1);
    EXPECT_EQ(Prefs::GetInt("overridden"), 2);
    EXPECT_EQ(Prefs::GetInt("early"), 3);
    // The early changes count as unsaved, so this save writes them along with the delete.
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("on disk"), 1);
    EXPECT_EQ(Prefs::GetInt("overridden"), 2);
    EXPECT_EQ(Prefs::GetInt("early"), 3);
    EXPECT_FALSE(Prefs::HasKey("removed"));
}

// ---- the write-ahead log ----------------------------------------------------------------------

TEST_F(PreferenceStoreTest, WhileOpenTheFileKeepsALogThatCloseFoldsBackIn) {
    const fs::path wal(folder_.db().string() + "-wal");
    const fs::path shm(folder_.db().string() + "-shm");
    Prefs::Open(folder_.path());
    Prefs::SetString("Language", "en");
    Prefs::Save();
    // Read from the file's bytes, without SQLite, while the store still has it open.
    EXPECT_EQ(WriteVersion(folder_.db()), 2);
    EXPECT_TRUE(fs::exists(wal));
    EXPECT_EQ(RawValue(folder_.db(), "Language"), "en") << "another reader sees the save";
    Prefs::Close();
    EXPECT_EQ(WriteVersion(folder_.db()), 1) << "at rest with a rollback journal, as before";
    // Closing folds the log into the file and removes both side files, so the database file alone
    // is the whole store.
    EXPECT_FALSE(fs::exists(wal));
    EXPECT_FALSE(fs::exists(shm));
    EXPECT_EQ(RawValue(folder_.db(), "Language"), "en");
}

TEST_F(PreferenceStoreTest, WhereNoLogCanBeKeptSavesGoThroughTheRollbackJournal) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("a", 1);
    Prefs::Close();
    // The log's index cannot be made: the file reads as ever, but may not take a log.
    const fs::path blocker(folder_.db().string() + "-shm");
    // A folder under the name of the log's index keeps SQLite from making that file, even for a
    // user whom permissions do not stop.
    fs::create_directory(blocker);
    {
        LogCapture cap;
        Reopen(folder_.path());
        EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
        // The fallback is logged, but not as an error: the store is open and its saves last.
        EXPECT_TRUE(cap.HasFragment("rollback journal"));
    }
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    Prefs::SetInt("a", 2);
    const store_testing::StoreFlushes before = store_testing::StoreFlushesSoFar();
    Prefs::Save();
    const store_testing::StoreFlushes save = store_testing::StoreFlushesSoFar() - before;
    // The save goes by the other way: nothing is flushed to a log, and the journal is flushed at
    // least once.
    EXPECT_EQ(save.wal, 0);
    EXPECT_GE(save.journal, 1);
    Prefs::Close();
    EXPECT_EQ(WriteVersion(folder_.db()), 1);
    fs::remove(blocker);
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}

// The pages a write-ahead log holds (its frames whose salts match its header's).
std::vector<std::uint32_t> PagesInLog(const std::string& log) {
    // Reads a big-endian 32-bit number, the byte order of the log's headers: the bytes 00 00 10 00
    // give 4096.
    auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v = v << 8 | static_cast<unsigned char>(log[at + i]);
        }
        return v;
    };
    std::vector<std::uint32_t> pages;
    // Shorter than the log's 32-byte header, so there are no frames. A missing log, read as an
    // empty string, ends here too.
    if (log.size() < 32) {
        return pages;
    }
    const std::size_t pageSize = word(8);
    // A frame is a 24-byte header and one page. With pages of 4096 bytes the frames begin at 32,
    // 4152 and 8272. A last frame that was cut short fails the size test and is left out.
    for (std::size_t at = 32; at + 24 + pageSize <= log.size(); at += 24 + pageSize) {
        // A log is written over from its start when it is reused, and gets new salts then. The
        // first frame with other salts is left from an earlier use, and so is what follows it.
        if (word(at + 8) != word(16) || word(at + 12) != word(20)) {
            break;
        }
        pages.push_back(word(at));
    }
    return pages;
}

TEST_F(PreferenceStoreTest, ADamagedFileIsMovedAsideWithTheLogAKilledRunLeft) {
    int status = RunChild([&] {
        Prefs::Open(folder_.path());
        for (int i = 0; i < 300; ++i) {
            Prefs::SetString("key " + std::to_string(i), RandomBytes(100, i));
        }
        // Folds the 300 rows into the file. The reopened store then logs the last small save
        // alone, which leaves pages of the file that the log does not hold.
        Prefs::Close();
        Prefs::Open(folder_.path());
        Prefs::SetString("Language", "en");
        Prefs::Save();
        // Killed without a Close, so the log stays beside the file.
        kill(getpid(), SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    const fs::path wal(folder_.db().string() + "-wal");
    const std::string log = ReadBytes(wal);
    const std::vector<std::uint32_t> logged = PagesInLog(log);
    ASSERT_FALSE(logged.empty()) << "the last save is still in the log";
    // Scribble over a page of the file that the log does not hold, where reads still go.
    std::string bytes = ReadBytes(folder_.db());
    // Starts at 2 because page 1 carries the database header; damage there would make the file no
    // database at all. If the log holds page 2, the search moves on to 3.
    std::uint32_t page = 2;
    while (std::find(logged.begin(), logged.end(), page) != logged.end()) {
        ++page;
    }
    ASSERT_LE(page * 4096, bytes.size());
    // Pages count from 1, so page 2 is the bytes from 4096 up to 8192.
    bytes.replace((page - 1) * 4096, 4096, RandomBytes(4096, 42));
    WriteBytes(folder_.db(), bytes);

    Prefs::Open(folder_.path());
    EXPECT_TRUE(Prefs::IsOpen());
    std::vector<fs::path> aside = AsideFiles(folder_.path());
    ASSERT_EQ(aside.size(), 1u);
    // The file must be moved exactly as it was found. Closing a connection to it in the ordinary
    // way could have written the log into it first.
    EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the log was folded into the damaged file";
    EXPECT_TRUE(ReadBytes(fs::path(aside[0].string() + "-wal")) == log);
    // The old log must not be replayed into the fresh file that took the name.
    EXPECT_FALSE(Prefs::HasKey("Language"));
}

// ---- failed saves ----------------------------------------------------------------------------

TEST_F(PreferenceStoreTest, SaveWhileLockedFailsKeepsChangesAndRetries) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("before", 1);
    Prefs::Save();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder_.db().c_str(), &other), SQLITE_OK);
    // Holds the write lock from a second connection, as another program using the file would.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // One set and one delete, because a failed save has to keep both sorts of change pending.
    Prefs::SetInt("during", 2);
    Prefs::DeleteKey("before");
    {
        LogCapture cap;
        Prefs::Save();
        EXPECT_EQ(cap.CountAt(LogLevel::Error), 1);
        EXPECT_TRUE(cap.HasFragment("locked"));
        EXPECT_TRUE(cap.HasFragment(folder_.db().string()));
    }
    EXPECT_EQ(Prefs::GetInt("during"), 2);
    EXPECT_FALSE(Prefs::HasKey("before"));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    {
        LogCapture cap;
        // Nothing was set since the failure. The changes are still pending, so a plain Save tries
        // them again.
        Prefs::Save();
        EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
    }
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("during"), 2);
    EXPECT_FALSE(Prefs::HasKey("before"));
}

TEST_F(PreferenceStoreTest, SaveOnAFullDiskFailsKeepsChangesAndRetries) {
    // The child limits how large it may make any file, so the journal cannot be written.
    int status = RunChild([&] {
        // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored,
        // it leaves the write to fail with an error, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        Prefs::Open(folder_.path());
        Prefs::SetInt("small", 1);
        Prefs::Save();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit tight = limit;
        // Half of a 4096-byte page, so no page can be written whole. Only the soft limit is
        // lowered, which lets the process raise it again afterwards.
        tight.rlim_cur = 2048;
        setrlimit(RLIMIT_FSIZE, &tight);
        Prefs::SetString("big", std::string(1 << 20, 'b'));
        Prefs::SetInt("small", 2);
        LogCapture cap;
        Prefs::Save();
        bool failed = cap.CountAt(LogLevel::Error) == 1;
        // The failed save must not have dropped the values from memory, neither the large new one
        // nor the changed small one.
        bool kept = Prefs::GetString("big").size() == (1u << 20) && Prefs::GetInt("small") == 2;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Empties the capture, so that the next count covers the retry alone.
        cap.Clear();
        Prefs::Save();
        bool retried = cap.CountAt(LogLevel::Error) == 0;
        // The code names the first step that went wrong, and 0 means that all three held. _exit
        // runs no destructors, so what the parent finds was written by the second Save and not by
        // a close.
        _exit(failed ? (kept ? (retried ? 0 : 3) : 2) : 1);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error, 2: values lost, 3: retry failed";
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetString("big").size(), 1u << 20);
    EXPECT_EQ(Prefs::GetInt("small"), 2);
}

// ---- crashes ---------------------------------------------------------------------------------

TEST_F(PreferenceStoreTest, ChildKilledRightAfterSaveKeepsEverythingSaved) {
    int status = RunChild([&] {
        Prefs::Open(folder_.path());
        Prefs::SetInt("int", 17);
        Prefs::SetFloat("float", 0.3f);
        Prefs::SetString("string", "larks");
        // Big enough to take many pages, so the save is more than one small write.
        Prefs::SetString("big", std::string(200000, 'z'));
        Prefs::Save();
        // Killed as soon as Save returns, with no Close. Whatever Save promised has to be in the
        // files by then.
        kill(getpid(), SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    LogCapture cap;
    Reopen(folder_.path());
    EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
    EXPECT_EQ(Prefs::GetInt("int"), 17);
    EXPECT_EQ(Prefs::GetFloat("float"), 0.3f);
    EXPECT_EQ(Prefs::GetString("string"), "larks");
    EXPECT_EQ(Prefs::GetString("big"), std::string(200000, 'z'));
}

// A key added, one replaced and one deleted after the save. All three changes were in the child's
// memory alone, so the file must still show the state of the save.
TEST_F(PreferenceStoreTest, ChildKilledAfterLaterChangesLosesOnlyThose) {
    int status = RunChild([&] {
        Prefs::Open(folder_.path());
        Prefs::SetInt("early", 1);
        Prefs::SetString("changed later", "old");
        Prefs::SetInt("deleted later", 5);
        Prefs::Save();
        Prefs::SetInt("late", 2);
        Prefs::SetString("changed later", "new");
        Prefs::DeleteKey("deleted later");
        kill(getpid(), SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("early"), 1);
    EXPECT_EQ(Prefs::GetString("changed later"), "old");
    EXPECT_EQ(Prefs::GetInt("deleted later"), 5);
    EXPECT_FALSE(Prefs::HasKey("late"));
}

// One generation of the store's contents: every value says which Save wrote it.
void SetGeneration(int gen) {
    for (int k = 0; k < 50; ++k) {
        Prefs::SetInt("k" + std::to_string(k), gen);
    }
    // Length and fill both follow from the number: generation 4 is 34000 bytes of value 4,
    // generation 7 is 30000 of value 7. The byte repeats after 256 generations, but the length
    // then differs: 260 gives value 4 again with 31000 bytes.
    Prefs::SetString("blob", std::string(30000 + gen % 7 * 1000, static_cast<char>(gen)));
    Prefs::SetInt("gen", gen);
}

bool HoldsOneWholeGeneration(int& gen) {
    // The store's own "gen" says what the rest must match, and the caller gets it for its messages
    // and its lower bound. With no "gen" the number is -1, and an empty store does not pass as
    // whole.
    gen = Prefs::GetInt("gen", -1);
    bool whole =
        Prefs::GetString("blob") == std::string(30000 + gen % 7 * 1000, static_cast<char>(gen));
    for (int k = 0; k < 50; ++k) {
        whole = whole && Prefs::GetInt("k" + std::to_string(k), -1) == gen;
    }
    return whole;
}

TEST_F(PreferenceStoreTest, ChildKilledInsideASaveLeavesOneWholeSave) {
    // Each child saves three generations, then arms a timer that SIGKILLs it a little later
    // (a different delay for each child) while it keeps saving; the kills land at all points of
    // a Save's transaction. What is on disk must always be one whole generation.
    SharedFlag inSave;
    int killedInSave = 0;
    for (int run = 0; run < 40; ++run) {
        StoreFolder folder;
        // Delays from 1us to 3901us in steps of 100us. The 1 keeps the first from being zero,
        // which would leave the timer unarmed.
        int delayUs = 1 + run * 100;
        inSave.Set(false);
        int status = RunChild([&] {
            Prefs::Open(folder.path());
            // Three finished saves before the timer starts, which is why the parent may demand
            // generation 3 or later.
            for (int gen = 1; gen <= 3; ++gen) {
                SetGeneration(gen);
                Prefs::Save();
            }
            signal(SIGALRM, KillSelf);
            // Prepared ahead of the timer, so that the loop begins with a save and the shortest
            // delays can land in one.
            SetGeneration(4);
            itimerval timer{};
            timer.it_value.tv_usec = delayUs;
            setitimer(ITIMER_REAL, &timer, nullptr);
            // There is no end condition: the kill is the one way out, so each child ends by the
            // signal.
            for (int gen = 4;; ++gen) {
                inSave.Set(true);
                Prefs::Save();
                inSave.Set(false);
                // A kill in here leaves a half-set generation in memory alone. The file still
                // holds the last one saved.
                SetGeneration(gen + 1);
            }
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << delayUs;
        ASSERT_EQ(WTERMSIG(status), SIGKILL) << delayUs;
        killedInSave += inSave.IsSet();

        // Recovery from a killed save is normal work for the store and must not be logged as an
        // error.
        LogCapture cap;
        Reopen(folder.path());
        EXPECT_EQ(cap.CountAt(LogLevel::Error), 0) << delayUs;
        int gen = 0;
        EXPECT_TRUE(HoldsOneWholeGeneration(gen)) << "delay " << delayUs << "us, gen " << gen;
        EXPECT_GE(gen, 3) << delayUs;
        ResetRegistry::ResetAll();
    }
    // Most kills land inside a Save; make sure some did.
    EXPECT_GE(killedInSave, 1);
}

// ---- saving at the end of the frame ----------------------------------------------------------

// Stores what its hooks are given, as a screen's code stores a choice.
class Chooser : public Component {
public:
    void Update() override { Call(update); }
    void PostUpdate() override { Call(postUpdate); }
    void OnDestroyed() override { Call(destroyed); }
    // A test assigns the hooks it needs, and may do so between frames. Assigning nullptr empties
    // one again.
    std::function<void()> update, postUpdate, destroyed;

private:
    static void Call(const std::function<void()>& call) {
        // Calling an empty std::function throws, so hooks that were not set are passed over.
        if (call) {
            call();
        }
    }
};

TEST_F(PreferenceStoreTest, AFrameSavesItsChangesOnceAtItsEnd) {
    testing_support::EngineWorld world;
    const fs::path db = world.DataFolder() / Prefs::kFileName;
    engine::SceneObject& object = world.GetScene().CreateRoot("Chooser");
    Chooser& chooser = object.AddComponent<Chooser>();
    // Saved beforehand, so that the delete inside the frame has a row to remove.
    Prefs::SetInt("gone", 1);
    Prefs::Save();
    world.Step();
    // Each save is one flush of the log, so flushes count saves.
    const int start = Flushes();
    world.Step(10);
    EXPECT_EQ(Flushes(), start) << "no changes, no saves";

    // Changes from every part of one frame, the end-of-frame work before the save included.
    int frame = 0;
    chooser.update = [&] {
        // Goes up by one a frame, so the stored values tell which frame wrote them.
        ++frame;
        for (int i = 0; i < 200; ++i) {
            Prefs::SetInt("k" + std::to_string(i), frame);
        }
    };
    chooser.postUpdate = [&] {
        Prefs::SetString("post", "frame " + std::to_string(frame));
        Prefs::DeleteKey("gone");
    };
    // Work at the WebPump stage runs after the updates but ahead of the save, so its change
    // belongs to the same frame's save.
    const std::uint64_t late = world.Backend().Loop().AddEndOfFrameWork(
        FrameLoop::Stage::WebPump, "late change", [&] { Prefs::SetFloat("late", 0.5f); });
    world.Step();
    // Some two hundred changes from three places went out in one save.
    EXPECT_EQ(Flushes(), start + 1);
    EXPECT_EQ(RawValue(db, "k0"), "1");
    EXPECT_EQ(RawValue(db, "k199"), "1");
    EXPECT_EQ(RawValue(db, "post"), "frame 1");
    EXPECT_EQ(RawValue(db, "late"), "0.5");
    EXPECT_EQ(RawValue(db, "gone"), "(none)");
    world.Backend().Loop().RemoveEndOfFrameWork(late);

    world.Step(5);
    // One save for the first frame and five more, each for new values. k199 then holds 6, the
    // number of the last frame.
    EXPECT_EQ(Flushes(), start + 6) << "one save a frame";
    EXPECT_EQ(RawValue(db, "k199"), "6");
    chooser.update = nullptr;
    chooser.postUpdate = nullptr;
    world.Step(10);
    // Ten more frames with the hooks emptied: the last values are saved already, so the count
    // stands still.
    EXPECT_EQ(Flushes(), start + 6);

    // A destroy's change comes after the frame's save: the next frame saves it.
    chooser.destroyed = [] { Prefs::SetInt("bye", 1); };
    Destroy(object);
    world.Step();
    // The hook ran in this frame, but after its save, so the file does not have the change yet.
    EXPECT_EQ(RawValue(db, "bye"), "(none)");
    world.Step();
    EXPECT_EQ(RawValue(db, "bye"), "1");
    EXPECT_EQ(Flushes(), start + 7);
}

TEST_F(PreferenceStoreTest, AFrameWhoseSaveFailsLeavesTheRetryToTheNextChange) {
    testing_support::EngineWorld world;
    const fs::path db = world.DataFolder() / Prefs::kFileName;
    // One plain frame before the lock is taken, so that anything pending from the start is out of
    // the way.
    world.Step();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture cap;
        Prefs::SetInt("first", 1);
        // Ten frames while the lock is held. The first save fails, and the later frames bring no
        // new change, so they do not try again.
        world.Step(10);
        // Not a stall on the lock and an error in every frame.
        EXPECT_EQ(cap.CountAt(LogLevel::Error), 1);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is gone, but still nothing has changed, so "first" stays pending in memory.
    world.Step(10);
    EXPECT_EQ(RawValue(db, "first"), "(none)");
    // A new change brings the next save, and that one carries the older pending change with it.
    Prefs::SetInt("second", 2);
    world.Step();
    EXPECT_EQ(RawValue(db, "first"), "1");
    EXPECT_EQ(RawValue(db, "second"), "2");
}

// ---- unusable files --------------------------------------------------------------------------

// Opens a folder whose prefs.db holds `bytes`; expects it moved aside with those bytes, an
// error naming the file and `reason`, and a working empty store.
void ExpectMovedAsideAndFresh(const StoreFolder& folder, const std::string& bytes,
                              const std::string& reason) {
    // The store must be closed by now; a test that first used it to build the file resets it
    // before the call.
    WriteBytes(folder.db(), bytes);
    {
        LogCapture cap;
        Prefs::Open(folder.path());
        EXPECT_GE(cap.CountAt(LogLevel::Error), 1);
        EXPECT_TRUE(cap.HasFragment(folder.db().string()));
        EXPECT_TRUE(cap.HasFragment(reason)) << "no log line mentions: " << reason;
        EXPECT_TRUE(cap.HasFragment("aside"));
    }
    EXPECT_TRUE(Prefs::IsOpen());
    std::vector<fs::path> aside = AsideFiles(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
    // The name goes on with a UTC stamp that begins with the year, hence the 2.
    EXPECT_TRUE(aside[0].filename().string().starts_with("prefs.db.corrupt-2"));

    // The new store starts empty, whatever the damaged file might have held.
    EXPECT_FALSE(Prefs::HasKey("k"));
    Prefs::SetInt("k", 11);
    Prefs::Save();
    LogCapture cap;
    // The second open finds a sound file. It must log no error and move nothing, so there is still
    // one file aside, with its bytes untouched.
    Reopen(folder.path());
    EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
    EXPECT_EQ(Prefs::GetInt("k"), 11);
    EXPECT_EQ(AsideFiles(folder.path()).size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
}

TEST_F(PreferenceStoreTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
    ExpectMovedAsideAndFresh(folder_, RandomBytes(8192, 1), "file is not a database");
}

TEST_F(PreferenceStoreTest, ShortGarbageFileIsMovedAside) {
    // Five bytes, less than a database header, but not nothing. An empty file is treated
    // differently, as a test below shows.
    ExpectMovedAsideAndFresh(folder_, "hello", "file is not a database");
}

TEST_F(PreferenceStoreTest, TruncatedDatabaseIsMovedAside) {
    Prefs::Open(folder_.path());
    for (int i = 0; i < 2000; ++i) {
        // Some 400000 bytes of values in all, so that half of the file still has many pages and a
        // good header, but lacks pages that the header counts.
        Prefs::SetString("key " + std::to_string(i), RandomBytes(200, i));
    }
    Prefs::Close();
    std::string whole = ReadBytes(folder_.db());
    ASSERT_GT(whole.size(), 100000u);
    // The store still knows the old values after Close. Without the reset they would stay in
    // memory when the damaged file is opened.
    ResetRegistry::ResetAll();
    ExpectMovedAsideAndFresh(folder_, whole.substr(0, whole.size() / 2), "malformed");
}

TEST_F(PreferenceStoreTest, DatabaseWithADamagedPageIsMovedAside) {
    Prefs::Open(folder_.path());
    for (int i = 0; i < 500; ++i) {
        Prefs::SetString("key " + std::to_string(i), RandomBytes(100, i));
    }
    Prefs::Close();
    std::string bytes = ReadBytes(folder_.db());
    ASSERT_GT(bytes.size(), 4 * 4096u);
    // Scribble over the third page (a b-tree page of the table).
    std::string scribble = RandomBytes(4096, 99);
    // The bytes from 8192 up to 12288. The header on page 1 stays whole, so the file still looks
    // like a database at first.
    bytes.replace(2 * 4096, 4096, scribble);
    ResetRegistry::ResetAll();
    // How SQLite words this depends on what it trips over, so the file's path stands in for a
    // reason.
    ExpectMovedAsideAndFresh(folder_, bytes, folder_.db().string());
}

TEST_F(PreferenceStoreTest, DatabaseWithoutThePrefsTableIsMovedAside) {
    // Built under a name that AsideFiles does not match, so it cannot be counted as a file moved
    // aside.
    fs::path elsewhere = folder_.path() / "other.db";
    RawExec(elsewhere, "CREATE TABLE something(x); INSERT INTO something VALUES(1)");
    ExpectMovedAsideAndFresh(folder_, ReadBytes(elsewhere), "no such table");
}

TEST_F(PreferenceStoreTest, PrefsTableOfTheWrongShapeIsMovedAside) {
    fs::path elsewhere = folder_.path() / "other.db";
    // Readable, but without a unique key a Save could not replace a value.
    RawExec(elsewhere, "CREATE TABLE prefs(key, kind, value); INSERT INTO prefs VALUES('a', 0, 1)");
    // The words come from SQLite's message for an upsert on a column without a unique key. The
    // flaw thus shows at the open, not at some later save.
    ExpectMovedAsideAndFresh(folder_, ReadBytes(elsewhere), "ON CONFLICT");
}

TEST_F(PreferenceStoreTest, ZeroLengthFileIsAnEmptyStoreNotACorruptOne) {
    // SQLite reads a zero-length file as an empty database, and our own first connection
    // leaves one if the process dies while creating the file; it holds nothing to keep.
    WriteBytes(folder_.db(), "");
    LogCapture cap;
    Prefs::Open(folder_.path());
    EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
    EXPECT_TRUE(cap.HasFragment("is empty"));
    EXPECT_TRUE(Prefs::IsOpen());
    // Nothing was moved: the empty file itself becomes the store.
    EXPECT_TRUE(AsideFiles(folder_.path()).empty());
    Prefs::SetFloat("f", 2.0f);
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetFloat("f"), 2.0f);
}

TEST_F(PreferenceStoreTest, AsideNameGetsANumberWhenTaken) {
    // Take the names for this second and the next two, so the move must number its name.
    std::time_t now = std::time(nullptr);
    std::vector<fs::path> taken;
    for (int i = 0; i < 3; ++i) {
        // The names for now and the next two seconds, as the move may happen a little after the
        // clock was read.
        taken.push_back(folder_.path() / ("prefs.db.corrupt-" + UtcStampAt(now + i)));
        WriteBytes(taken.back(), "taken " + std::to_string(i));
    }
    const std::string garbage = RandomBytes(5000, 3);
    WriteBytes(folder_.db(), garbage);
    Prefs::Open(folder_.path());
    // More than two seconds later the move could have used a stamp that was free, and then there
    // is no number to look for.
    if (std::time(nullptr) - now > 2) {
        GTEST_SKIP() << "the clock moved past the names taken";
    }
    int numbered = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadBytes(taken[i]), "taken " + std::to_string(i));
        fs::path candidate(taken[i].string() + "-1");
        if (fs::exists(candidate)) {
            ++numbered;
            EXPECT_EQ(ReadBytes(candidate), garbage);
        }
    }
    // The garbage must be under exactly one of the three names with "-1" added, and the files that
    // held the names keep their own contents.
    EXPECT_EQ(numbered, 1);
    // The three taken names and the one numbered file.
    EXPECT_EQ(AsideFiles(folder_.path()).size(), 4u);
}

TEST_F(PreferenceStoreTest, TwoCorruptFilesInARowAreBothKept) {
    const std::string first = RandomBytes(3000, 10);
    const std::string second = RandomBytes(3000, 20);
    WriteBytes(folder_.db(), first);
    Prefs::Open(folder_.path());
    // Forgets the fresh store that replaced the first bad file, so that the second bad file meets
    // a new start.
    ResetRegistry::ResetAll();
    WriteBytes(folder_.db(), second);
    Prefs::Open(folder_.path());
    std::vector<fs::path> aside = AsideFiles(folder_.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // Both moves may fall into the same second and need a number. Either order is accepted because
    // the folder is listed in no fixed order.
    EXPECT_TRUE((contents[0] == first && contents[1] == second) ||
                (contents[0] == second && contents[1] == first));
}

TEST_F(PreferenceStoreTest, SideFilesOfACorruptFileMoveWithIt) {
    const std::string garbage = RandomBytes(4096, 5);
    WriteBytes(folder_.db(), garbage);
    // A journal whose first byte is zero is not hot, so SQLite leaves it as it is.
    const std::pair<const char*, std::string> sides[] = {
        {"-journal", std::string(1, '\0') + RandomBytes(600, 6)},
        {"-wal", RandomBytes(700, 7)},
        {"-shm", RandomBytes(800, 8)}};
    for (const auto& [suffix, bytes] : sides) {
        WriteBytes(fs::path(folder_.db().string() + suffix), bytes);
    }
    Prefs::Open(folder_.path());
    std::vector<fs::path> aside = AsideFiles(folder_.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), garbage);
    for (const auto& [suffix, bytes] : sides) {
        // The suffix goes behind the whole new name, stamp included, so that SQLite would still
        // find the side files as belonging to the moved database.
        const fs::path moved(aside[0].string() + suffix);
        ASSERT_TRUE(fs::exists(moved)) << suffix;
        // The log's index is SQLite's own scratch, rebuilt when the log is read.
        if (std::string(suffix) != "-shm") {
            EXPECT_TRUE(ReadBytes(moved) == bytes) << suffix;
        }
    }
    EXPECT_TRUE(Prefs::IsOpen());
    // The fresh store must not trip over side files left under the old name.
    Prefs::SetInt("k", 1);
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("k"), 1);
}

TEST_F(PreferenceStoreTest, BadRowsAreSkippedWithAWarning) {
    // The key column has no type here, so that a number can stand in it as a number.
    RawExec(folder_.db(),
            "CREATE TABLE prefs(key PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
            "INSERT INTO prefs VALUES('good int', 0, 5);"
            "INSERT INTO prefs VALUES('good float', 1, 0.5);"
            "INSERT INTO prefs VALUES('good string', 2, 'text');"
            "INSERT INTO prefs VALUES('unknown kind', 7, 1);"
            "INSERT INTO prefs VALUES('negative kind', -1, 1);"
            "INSERT INTO prefs VALUES('kind as text', 'zero', 1);"
            "INSERT INTO prefs VALUES('int too big', 0, 4294967296);"
            "INSERT INTO prefs VALUES('int as text', 0, 'five');"
            "INSERT INTO prefs VALUES('float as text', 1, 'half');"
            "INSERT INTO prefs VALUES('string as number', 2, 3);"
            "INSERT INTO prefs VALUES('null string', 2, NULL);"
            "INSERT INTO prefs VALUES(42, 0, 1);");
    LogCapture cap;
    Prefs::Open(folder_.path());
    EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
    // The nine rows after the three good ones, each with a warning of its own. 4294967296 is 2^32,
    // which would come out as 0 if it were cut to 32 bits.
    EXPECT_EQ(cap.CountAt(LogLevel::Warning), 9);
    EXPECT_TRUE(cap.HasFragment("unknown kind 7"));
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::GetInt("good int"), 5);
    EXPECT_EQ(Prefs::GetFloat("good float"), 0.5f);
    EXPECT_EQ(Prefs::GetString("good string"), "text");
    // Eight of the nine. The last bad row has the number 42 for its key, so there is no string to
    // ask for.
    for (const char* key : {"unknown kind", "negative kind", "kind as text", "int too big",
                            "int as text", "float as text", "string as number", "null string"}) {
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    }
    EXPECT_TRUE(AsideFiles(folder_.path()).empty());
    // The store keeps working, and a set replaces a bad row.
    Prefs::SetInt("unknown kind", 8);
    // The save replaces the old row of kind 7, so the key is read without trouble after the
    // reopen.
    Prefs::Save();
    Reopen(folder_.path());
    EXPECT_EQ(Prefs::GetInt("unknown kind"), 8);
}

TEST_F(PreferenceStoreTest, FileLockedByAnotherProcessIsNotMovedAside) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("a", 1);
    Prefs::Close();
    ResetRegistry::ResetAll();
    const std::string bytes = ReadBytes(folder_.db());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder_.db().c_str(), &other), SQLITE_OK);
    // At rest the file has a rollback journal, and an exclusive transaction then shuts out readers
    // as well, so the store cannot even load the rows.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture cap;
        Prefs::Open(folder_.path());
        EXPECT_GE(cap.CountAt(LogLevel::Error), 1);
        EXPECT_TRUE(cap.HasFragment("locked"));
    }
    // A lock says nothing about the file's contents. The store runs without it, and neither moves
    // nor changes it.
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_TRUE(AsideFiles(folder_.path()).empty());
    EXPECT_EQ(ReadBytes(folder_.db()), bytes);
    Prefs::SetInt("b", 2);
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// ---- folders that cannot be used -------------------------------------------------------------

TEST_F(PreferenceStoreTest, FolderThatCannotBeCreatedKeepsWorkingInMemory) {
    fs::path blocker = folder_.path() / "a file";
    WriteBytes(blocker, "not a folder");
    LogCapture cap;
    // The parent of the wanted folder is a plain file, so the folder cannot be made, whatever the
    // permissions.
    Prefs::Open(blocker / "data");
    EXPECT_GE(cap.CountAt(LogLevel::Error), 1);
    EXPECT_TRUE(cap.HasFragment("memory only"));
    EXPECT_FALSE(Prefs::IsOpen());
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "two");
    cap.Clear();
    Prefs::Save();
    Prefs::SetInt("c", 3);
    Prefs::Save();
    // Two saves with something to write, but one warning: the loss is told once and not at each
    // save.
    EXPECT_EQ(cap.CountAt(LogLevel::Warning), 1);
    EXPECT_EQ(cap.CountAt(LogLevel::Error), 0);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetString("b"), "two");
    EXPECT_EQ(Prefs::GetInt("c"), 3);
    Prefs::Close();
    // Closing a store that has no file keeps its values readable too.
    EXPECT_EQ(Prefs::GetInt("c"), 3);
}

class ReadOnlyFolderTest : public PreferenceStoreTest {
protected:
    void SetUp() override {
        // Root may write into the folder in spite of its mode, so these tests would check nothing.
        // The base's SetUp is then not run, and neither is the test's body.
        if (geteuid() == 0) {
            GTEST_SKIP() << "root is not stopped by folder permissions";
        }
        PreferenceStoreTest::SetUp();
    }
    // 0500 lets the owner list and enter the folder but not create, rename or remove files in it.
    // Files that a test needs there have to be written first.
    void MakeReadOnly() { ASSERT_EQ(chmod(folder_.path().c_str(), 0500), 0); }
};

TEST_F(ReadOnlyFolderTest, EmptyReadOnlyFolderKeepsWorkingInMemory) {
    MakeReadOnly();
    LogCapture cap;
    Prefs::Open(folder_.path());
    EXPECT_GE(cap.CountAt(LogLevel::Error), 1);
    EXPECT_TRUE(cap.HasFragment("memory only"));
    EXPECT_FALSE(Prefs::IsOpen());
    Prefs::SetInt("a", 1);
    cap.Clear();
    Prefs::Save();
    Prefs::SetInt("a", 2);
    Prefs::Save();
    // Counted from the Clear on, so this is the warning of the two saves and not something the
    // open logged.
    EXPECT_EQ(cap.CountAt(LogLevel::Warning), 1);
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    // No half-made database may be left behind.
    EXPECT_FALSE(fs::exists(folder_.db()));
}

TEST_F(ReadOnlyFolderTest, CorruptFileInAReadOnlyFolderStaysAndMemoryWorks) {
    const std::string garbage = RandomBytes(4096, 8);
    WriteBytes(folder_.db(), garbage);
    MakeReadOnly();
    LogCapture cap;
    Prefs::Open(folder_.path());
    EXPECT_TRUE(cap.HasFragment("file is not a database"));
    // Three messages are expected: why the file is unusable, that it could not be moved, and what
    // the store does instead.
    EXPECT_TRUE(cap.HasFragment("Cannot move"));
    EXPECT_TRUE(cap.HasFragment("memory only"));
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(ReadBytes(folder_.db()), garbage);
    Prefs::SetString("s", "v");
    Prefs::Save();
    EXPECT_EQ(Prefs::GetString("s"), "v");
    // The save after the failed move must not write over the garbage, which is still the one copy.
    EXPECT_EQ(ReadBytes(folder_.db()), garbage);
}

TEST_F(ReadOnlyFolderTest, GoodFileInAReadOnlyFolderIsReadButSavesFail) {
    Prefs::Open(folder_.path());
    Prefs::SetInt("a", 1);
    Prefs::Close();
    // Empties the memory, so that the 1 read below can only have come from the file.
    ResetRegistry::ResetAll();
    MakeReadOnly();
    Prefs::Open(folder_.path());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    Prefs::SetInt("a", 2);
    LogCapture cap;
    Prefs::Save();  // the journal cannot be created beside the file
    EXPECT_EQ(cap.CountAt(LogLevel::Error), 1);
    // The failed save costs the change its place on the disk, not its value in this run.
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}

}  // namespace
}  // namespace engine
