#include "engine/store/PreferenceStore.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Utf8.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoopWork.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

static_assert(sizeof(int) == sizeof(std::int32_t), "preference ints are 32-bit");

constexpr std::string_view kContext = "PreferenceStore";
// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 250;
// Bad rows are each reported up to this many; the rest only in the total.
constexpr int kMaxRowWarnings = 10;

// The stored kinds; the numbers are the `kind` column and the variant's index.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };
using Value = std::variant<std::int32_t, float, std::string>;
using ValueMap = std::unordered_map<std::string, Value>;

constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// The rows as they are, past the key's index: a save is checked against these, since a lookup
// by key would follow an index entry that points at the wrong row.
constexpr const char* kReadBack = "SELECT key, kind, value FROM prefs NOT INDEXED";

enum class Mode {
    Unbound,     // never opened, or closed: memory only, Save keeps changes pending silently
    File,        // a database is open
    MemoryOnly,  // Open could not give us a database: memory only, Save warns once
};

struct Store {
    std::mutex mutex;
    ValueMap values;
    // Keys set or deleted since the last successful Save, and whether DeleteAll came first.
    std::unordered_set<std::string> dirty;
    bool deleteAllPending = false;

    // Keys whose sound rows the file holds in the form of before keys and strings were text:
    // the next Save writes them anew, and until then they count as pending.
    std::unordered_set<std::string> oldFormKeys;
    // Whether the file holds any row (sound or not) under a blob key that would now be text:
    // while it may, each write of such a key also deletes its blob twin.
    bool oldFormsInFile = false;

    Mode mode = Mode::Unbound;
    fs::path filePath;
    bool warnedMemoryOnly = false;
    // Whether the file is in write-ahead-log mode (a save is one flush of the log).
    bool wal = false;

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteOne = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* readBack = nullptr;

    ~Store() { CloseDatabase(); }

    bool HasPending() const { return deleteAllPending || !dirty.empty(); }
    bool NeedsWrite() const { return HasPending() || !oldFormKeys.empty(); }

    // `asFound` closes without folding the write-ahead log into the file, for a file that is
    // left as it is (damaged, locked or unreadable): it and its log stay exactly as found.
    void CloseDatabase(bool asFound = false) {
        for (sqlite3_stmt** stmt : {&upsert, &deleteOne, &deleteAll, &readBack}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db != nullptr) {
            if (asFound) {
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            }
            sqlite3_close_v2(db);
            db = nullptr;
        }
        wal = false;
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

void RunFrameSave();

// The end-of-frame save; `due` when a change came since the last one ran.
struct FrameSave {
    bool due = false;
    LoopWork work{FrameLoop::Stage::StoreSave, "PreferenceStore save", RunFrameSave};
};

FrameSave& TheFrameSave() {
    static FrameSave save;
    return save;
}

void RunFrameSave() {
    FrameSave& save = TheFrameSave();
    if (!save.due) {
        return;
    }
    // Cleared first: a save that fails waits for the next change rather than stalling every
    // frame on a locked file and logging each time.
    save.due = false;
    PreferenceStore::Save();
}

// Called with the store unlocked, after a change: the running loop saves it at the end of
// this frame. Without a loop, nothing.
void SaveAtEndOfFrame() {
    FrameSave& save = TheFrameSave();
    save.due = true;
    save.work.Ensure();
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

bool PathTaken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The files SQLite keeps beside a database: its rollback journal, its write-ahead log and the
// log's index.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

fs::path SideFile(const fs::path& path, const char* suffix) {
    return fs::path(path.string() + suffix);
}

std::string DbError(sqlite3* db, int rc) {
    if (db != nullptr && sqlite3_errcode(db) == rc) {
        return sqlite3_errmsg(db);
    }
    return sqlite3_errstr(rc);
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Whether `rc` says the file itself is bad (not a database, damaged pages, a table of the wrong
// shape), as against a failure to get at a file that may well be sound (I/O, permissions,
// memory).
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR ||
           primary == SQLITE_FORMAT || primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

// An SQLite failure: the message, whether it was another connection's lock, and whether the
// file is damaged (only then is it moved aside).
struct Failure {
    std::string reason;
    bool busy = false;
    bool damaged = false;
};

Failure FailureOf(sqlite3* db, int rc) {
    return {DbError(db, rc), IsBusy(rc), IsDamage(rc)};
}

// Runs fixed SQL (never SQL built from keys or values).
int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    // Ask for the pointer first, then the length (SQLite's documented order).
    const void* data = sqlite3_column_blob(stmt, column);
    int size = sqlite3_column_bytes(stmt, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Whether `bytes` are stored as TEXT: valid UTF-8 without a NUL (SQL's text functions and the
// sqlite3 shell stop at a NUL, so such a string would not read back whole there).
bool StoresAsText(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c == 0) {
            return false;
        }
        if (c < 0x80) {
            ++at;
            continue;
        }
        const Utf8Char ch = DecodeUtf8At(bytes, at);
        if (!ch.valid) {
            return false;
        }
        at += ch.length;
    }
    return true;
}

int BindBlob(sqlite3_stmt* stmt, int index, const std::string& bytes) {
    return sqlite3_bind_blob64(stmt, index, bytes.data(), bytes.size(), SQLITE_STATIC);
}

int BindBytes(sqlite3_stmt* stmt, int index, const std::string& bytes) {
    // Text where it is text, so the file reads plainly in any SQLite tool and a query by key
    // finds it; anything else as a blob of its exact length, so no byte is lost.
    if (StoresAsText(bytes)) {
        return sqlite3_bind_text64(stmt, index, bytes.data(), bytes.size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    }
    return BindBlob(stmt, index, bytes);
}

// Whether the row's column `column` holds `bytes` in the form BindBytes gives them.
bool InStoredForm(sqlite3_stmt* stmt, int column, std::string_view bytes) {
    return (sqlite3_column_type(stmt, column) == SQLITE_TEXT) == StoresAsText(bytes);
}

// Prepares the statements Save uses. Failing here means the table has the wrong shape.
std::optional<Failure> PrepareStatements(Store& s) {
    struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } const list[] = {{kUpsert, &s.upsert},
                      {kDeleteOne, &s.deleteOne},
                      {kDeleteAll, &s.deleteAll},
                      {kReadBack, &s.readBack}};
    for (const auto& item : list) {
        int rc =
            sqlite3_prepare_v3(s.db, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr);
        if (rc != SQLITE_OK) {
            return FailureOf(s.db, rc);
        }
    }
    return std::nullopt;
}

// Runs a journal_mode pragma; `mode` gets the mode the file is in afterwards.
int SetJournalMode(sqlite3* db, const char* sql, std::string& mode) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            mode = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Something other than a file under the name of a log's side file: SQLite would mark the
// database as logged and then fail to open the log, leaving the file unreadable until the name
// is free again.
bool SideNameBlocked(const fs::path& path, const char* suffix) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(SideFile(path, suffix), ec);
    return fs::exists(status) && !fs::is_regular_file(status);
}

// A write-ahead log with synchronous=FULL makes a save one flush of the log, as durable as the
// rollback journal's four. Where the file cannot have a log (its folder takes no new files, the
// file system no shared memory, or the log's name is taken), saves go through the rollback
// journal.
std::optional<Failure> ApplyConnectionSettings(Store& s) {
    sqlite3_busy_timeout(s.db, kBusyTimeoutMs);
    int rc = Exec(s.db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) {
        return FailureOf(s.db, rc);
    }
    std::string mode;
#ifdef __EMSCRIPTEN__
    // The page's file lives in memory and is kept by copying whole files to the browser's
    // storage after each save: a log would be one more file to copy, growing with every save,
    // and a journal on disk buys nothing there, since only files between saves are copied.
    rc = SetJournalMode(s.db, "PRAGMA journal_mode=MEMORY", mode);
    return rc == SQLITE_OK ? std::nullopt : std::optional<Failure>(FailureOf(s.db, rc));
#endif
    std::string why;
    if (SideNameBlocked(s.filePath, "-wal") || SideNameBlocked(s.filePath, "-shm")) {
        why = "its name is taken";
    } else {
        rc = SetJournalMode(s.db, "PRAGMA journal_mode=WAL", mode);
        if (rc == SQLITE_OK && mode == "wal") {
            s.wal = true;
            return std::nullopt;
        }
        why = rc == SQLITE_OK ? "the journal stays " + mode : DbError(s.db, rc);
    }
    Log::Info("Preference file " + Quoted(s.filePath) + " cannot keep a write-ahead log (" + why +
                  "); saving through a rollback journal",
              kContext);
    rc = SetJournalMode(s.db, "PRAGMA journal_mode=DELETE", mode);
    if (rc != SQLITE_OK) {
        return FailureOf(s.db, rc);
    }
    return std::nullopt;
}

// Before the file rests, its log is folded in and it goes back to a rollback journal, so that
// it reads as it always did: also from a folder that cannot take the log's side files, and
// with another process's exclusive lock keeping the next start out rather than read past.
void LeaveWal(Store& s) {
    if (s.db == nullptr || !s.wal) {
        return;
    }
    std::string mode;
    int rc = SetJournalMode(s.db, "PRAGMA journal_mode=DELETE", mode);
    if (rc != SQLITE_OK || mode != "delete") {
        Log::Info("Preference file " + Quoted(s.filePath) + " stays in write-ahead mode (" +
                      (rc == SQLITE_OK ? "mode " + mode : DbError(s.db, rc)) + ")",
                  kContext);
    }
    s.wal = false;
}

// The full check, indexes against their rows included: a key whose index entry points at
// another row passes a quick check, yet every later save of that key is lost. The store is
// small, so the full check costs little.
std::optional<Failure> IntegrityCheck(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return FailureOf(db, rc);
    }
    std::string problems;
    int rows = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        std::string line = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        if (rows == 0 && line == "ok") {
            ++rows;
            continue;
        }
        if (rows < 4) {
            problems += (problems.empty() ? "" : "; ") + line;
        }
        ++rows;
    }
    Failure failure;
    if (rc != SQLITE_DONE) {
        failure = FailureOf(db, rc);
    }
    sqlite3_finalize(stmt);
    if (!failure.reason.empty()) {
        return failure;
    }
    if (!problems.empty()) {
        return Failure{"integrity_check failed: " + problems, false, true};
    }
    return std::nullopt;
}

// Turns one row into `out`, or says in `why` why the row is skipped.
bool RowValue(sqlite3_stmt* stmt, Value& out, std::string& why) {
    int keyType = sqlite3_column_type(stmt, 0);
    if (keyType != SQLITE_TEXT && keyType != SQLITE_BLOB) {
        why = "the key is not text";
        return false;
    }
    if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
        why = "the kind is not an integer";
        return false;
    }
    sqlite3_int64 kind = sqlite3_column_int64(stmt, 1);
    int valueType = sqlite3_column_type(stmt, 2);
    switch (kind) {
        case kInt: {
            sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (valueType != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                why = "an int row whose value is not a 32-bit integer";
                return false;
            }
            out.emplace<kInt>(static_cast<std::int32_t>(v));
            return true;
        }
        case kFloat:
            if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) {
                out.emplace<kFloat>(static_cast<float>(sqlite3_column_double(stmt, 2)));
                return true;
            }
            if (valueType == SQLITE_NULL) {
                // SQLite stores NaN as NULL; Save writes a NaN float so.
                out.emplace<kFloat>(std::numeric_limits<float>::quiet_NaN());
                return true;
            }
            why = "a float row whose value is not a number";
            return false;
        case kString:
            if (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB) {
                out.emplace<kString>(ColumnBytes(stmt, 2));
                return true;
            }
            why = "a string row whose value is not text";
            return false;
        default:
            why = "unknown kind " + std::to_string(kind);
            return false;
    }
}

// Whether the row (of a text key) is in the form of before keys and strings were text: a blob
// key, or a string value as a blob, where text would now be stored.
bool InOldForm(sqlite3_stmt* stmt, const std::string& key, const Value& value) {
    if (!InStoredForm(stmt, 0, key)) {
        return true;
    }
    const auto* text = std::get_if<kString>(&value);
    return text != nullptr && !InStoredForm(stmt, 2, *text);
}

// Reads every row. Rows of an unknown kind or the wrong shape are skipped with a warning; a
// table that cannot be read at all is a failure. Notes in `s` the keys whose rows are in the
// old form, for the next Save to write anew.
std::optional<Failure> LoadRows(Store& s, ValueMap& out) {
    sqlite3* db = s.db;
    const fs::path& path = s.filePath;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return FailureOf(db, rc);
    }
    int row = 0;
    int skipped = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++row;
        std::string why;
        Value value;
        std::string key = ColumnBytes(stmt, 0);
        if (sqlite3_column_type(stmt, 0) == SQLITE_BLOB && StoresAsText(key)) {
            s.oldFormsInFile = true;
        }
        if (!RowValue(stmt, value, why)) {
            if (++skipped <= kMaxRowWarnings) {
                Log::Warning("Skipping row " + std::to_string(row) + " of preference file " +
                                 Quoted(path) + ": " + why,
                             kContext);
            }
            continue;
        }
        if (InOldForm(stmt, key, value)) {
            s.oldFormKeys.insert(key);
        }
        out.insert_or_assign(std::move(key), std::move(value));
    }
    std::optional<Failure> failure;
    if (rc != SQLITE_DONE) {
        failure = FailureOf(db, rc);
    }
    sqlite3_finalize(stmt);
    if (!failure && skipped > kMaxRowWarnings) {
        Log::Warning("Skipped " + std::to_string(skipped) + " rows of preference file " +
                         Quoted(path) + " in all",
                     kContext);
    }
    return failure;
}

// A database with no tables at all is what a first start cut short can leave: it holds no
// choices, so the table is made in it and it is used as a fresh store.
std::optional<Failure> CreateSchemaInEmptyDatabase(Store& s) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(s.db, "SELECT count(*) FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
    }
    if (rc != SQLITE_ROW) {
        Failure failure = FailureOf(s.db, rc);
        sqlite3_finalize(stmt);
        return failure;
    }
    const sqlite3_int64 objects = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    if (objects != 0) {
        return std::nullopt;
    }
    Log::Info("Preference file " + Quoted(s.filePath) +
                  " holds no table yet; starting with no preferences",
              kContext);
    std::optional<Failure> failure = ApplyConnectionSettings(s);
    if (failure) {
        return failure;
    }
    rc = Exec(s.db, kCreateSchema);
    if (rc != SQLITE_OK) {
        return FailureOf(s.db, rc);
    }
    return std::nullopt;
}

// Opens an existing file and checks it through; on success `s.db` is ready and `loaded` holds
// its values. On failure nothing is left open.
std::optional<Failure> OpenExisting(Store& s, ValueMap& loaded) {
    int rc = sqlite3_open_v2(s.filePath.c_str(), &s.db, SQLITE_OPEN_READWRITE, nullptr);
    std::optional<Failure> failure;
    if (rc != SQLITE_OK) {
        failure = FailureOf(s.db, rc);
    } else {
        sqlite3_busy_timeout(s.db, kBusyTimeoutMs);
        failure = IntegrityCheck(s.db);
        if (!failure) {
            failure = CreateSchemaInEmptyDatabase(s);
        }
        if (!failure) {
            failure = LoadRows(s, loaded);
        }
        if (!failure) {
            failure = PrepareStatements(s);
        }
        if (!failure) {
            failure = ApplyConnectionSettings(s);
        }
    }
    if (failure) {
        s.CloseDatabase(/*asFound=*/true);
        loaded.clear();
        s.oldFormKeys.clear();
        s.oldFormsInFile = false;
    }
    return failure;
}

// Creates (or, for a zero-length file, fills in) an empty database at `s.filePath`.
std::optional<Failure> CreateFresh(Store& s) {
    int rc = sqlite3_open_v2(s.filePath.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    std::optional<Failure> failure;
    if (rc != SQLITE_OK) {
        failure = FailureOf(s.db, rc);
    } else {
        failure = ApplyConnectionSettings(s);
        if (!failure) {
            rc = Exec(s.db, kCreateSchema);
            if (rc != SQLITE_OK) {
                failure = FailureOf(s.db, rc);
            }
        }
        if (!failure) {
            failure = PrepareStatements(s);
        }
    }
    if (failure) {
        s.CloseDatabase();
    }
    return failure;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

bool NameFree(const fs::path& candidate) {
    return !PathTaken(candidate) &&
           std::none_of(std::begin(kSideFiles), std::end(kSideFiles),
                        [&](const char* side) { return PathTaken(SideFile(candidate, side)); });
}

// Renames the unusable file (and the side files SQLite keeps with it) aside. Never deletes
// anything.
bool MoveAside(const fs::path& path) {
    std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path aside;
    for (int n = 0; n < 100000; ++n) {
        fs::path candidate = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (NameFree(candidate)) {
            aside = candidate;
            break;
        }
    }
    if (aside.empty()) {
        Log::Error("Cannot find a free name to move " + Quoted(path) + " aside", kContext);
        return false;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error(
            "Cannot move " + Quoted(path) + " aside to " + Quoted(aside) + ": " + ec.message(),
            kContext);
        return false;
    }
    Log::Warning("Moved " + Quoted(path) + " aside to " + Quoted(aside), kContext);
    for (const char* suffix : kSideFiles) {
        fs::path side = SideFile(path, suffix);
        if (PathTaken(side)) {
            fs::rename(side, SideFile(aside, suffix), ec);
            if (ec) {
                Log::Warning("Cannot move " + Quoted(side) + " aside: " + ec.message(), kContext);
            }
        }
    }
    return true;
}

void EnterMemoryOnly(Store& s, const std::string& why) {
    s.CloseDatabase();
    s.mode = Mode::MemoryOnly;
    Log::Error("Preferences stay in memory only: " + why, kContext);
}

// Binds the store to `folder`; leaves it in Mode::File or Mode::MemoryOnly. `loaded` gets
// what the file holds.
void OpenLocked(Store& s, const fs::path& folder, ValueMap& loaded) {
    s.filePath = folder / PreferenceStore::kFileName;
    s.warnedMemoryOnly = false;
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            EnterMemoryOnly(s, "cannot create the folder " + Quoted(folder) + ": " + ec.message());
            return;
        }
    }

    fs::file_status status = fs::symlink_status(s.filePath, ec);
    bool exists = fs::exists(status);
    if (exists && fs::is_regular_file(status) && fs::file_size(s.filePath, ec) == 0 && !ec) {
        // SQLite itself takes a zero-length file for an empty database, and a crash while our
        // first connection was creating the file leaves exactly that: start empty in it.
        Log::Info(
            "Preference file " + Quoted(s.filePath) + " is empty; starting with no preferences",
            kContext);
        exists = false;
    } else if (!exists) {
        Log::Info("No preference file at " + Quoted(s.filePath) + "; starting with no preferences",
                  kContext);
    }

    if (exists) {
        std::optional<Failure> failure = OpenExisting(s, loaded);
        if (!failure) {
            s.mode = Mode::File;
            return;
        }
        if (failure->busy) {
            // Another process is using it: it is not ours to move.
            Log::Error(
                "Preference file " + Quoted(s.filePath) + " cannot be read: " + failure->reason,
                kContext);
            EnterMemoryOnly(s, Quoted(s.filePath) + " is locked by another process");
            return;
        }
        if (!failure->damaged) {
            // The file may be sound; moving it aside would lose every choice in it.
            Log::Error("Preference file " + Quoted(s.filePath) +
                           " cannot be used: " + failure->reason + "; it is kept as it is",
                       kContext);
            EnterMemoryOnly(s, Quoted(s.filePath) + " cannot be used this run");
            return;
        }
        Log::Error("Preference file " + Quoted(s.filePath) + " is unusable: " + failure->reason,
                   kContext);
        if (!MoveAside(s.filePath)) {
            EnterMemoryOnly(s, "the unusable file " + Quoted(s.filePath) + " is still in place");
            return;
        }
        Log::Info("Starting a fresh preference file at " + Quoted(s.filePath), kContext);
    }

    std::optional<Failure> failure = CreateFresh(s);
    if (failure) {
        EnterMemoryOnly(s, "cannot create " + Quoted(s.filePath) + ": " + failure->reason);
        return;
    }
    s.mode = Mode::File;
}

// Calls `write` for each key a Save writes: the changed ones, then those still in the old form;
// stops at the first result that is not SQLITE_OK and returns it.
template <typename Write>
int ForEachWritten(const Store& s, Write write) {
    for (const std::string& key : s.dirty) {
        if (int rc = write(key); rc != SQLITE_OK) {
            return rc;
        }
    }
    for (const std::string& key : s.oldFormKeys) {
        if (s.dirty.contains(key)) {
            continue;
        }
        if (int rc = write(key); rc != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* f = std::get_if<kFloat>(&a)) {
        float g = std::get<kFloat>(b);
        // NaN comes back as SQLite's NULL, read as a quiet NaN.
        return (std::isnan(*f) && std::isnan(g)) || std::memcmp(f, &g, sizeof g) == 0;
    }
    return a == b;
}

// Inside the save's transaction, reads the written keys back from the rows themselves, the way
// the next start will read them (the last sound row of a key wins, a bad row is skipped), and
// in the form they were written in (a blob twin of a text key left behind would come back
// after the key is deleted). Returns the SQLite result; `lost` names the written keys that
// would not come back as written.
int ReadBackLocked(Store& s, std::string& lost) {
    ValueMap found;
    std::unordered_set<std::string> wrongForm;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(s.readBack)) == SQLITE_ROW) {
        std::string key = ColumnBytes(s.readBack, 0);
        if (!s.deleteAllPending && !s.dirty.contains(key) && !s.oldFormKeys.contains(key)) {
            continue;
        }
        Value value;
        std::string why;
        if (!RowValue(s.readBack, value, why)) {
            continue;
        }
        if (InOldForm(s.readBack, key, value)) {
            wrongForm.insert(key);
            // A twin from elsewhere (a file written before keys were text): the retry deletes it.
            s.oldFormsInFile = true;
        }
        found.insert_or_assign(std::move(key), std::move(value));
    }
    sqlite3_reset(s.readBack);
    if (rc != SQLITE_DONE) {
        return rc;
    }
    std::vector<std::string> keys;
    for (const auto& [key, value] : found) {
        auto wanted = s.values.find(key);
        if (wanted == s.values.end() || !SameValue(value, wanted->second) ||
            wrongForm.contains(key)) {
            keys.push_back(key);
        }
    }
    ForEachWritten(s, [&](const std::string& key) {
        if (s.values.contains(key) && !found.contains(key)) {
            keys.push_back(key);
        }
        return SQLITE_OK;
    });
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size() && i < 4; ++i) {
        lost += (lost.empty() ? "\"" : ", \"") + keys[i] + "\"";
    }
    if (keys.size() > 4) {
        lost += " and " + std::to_string(keys.size() - 4) + " more";
    }
    return SQLITE_OK;
}

// Writes the pending changes in one transaction; on failure rolls back and keeps them pending.
void SaveLocked(Store& s) {
    if (!s.NeedsWrite() || s.mode == Mode::Unbound) {
        return;
    }
    if (s.mode == Mode::MemoryOnly) {
        if (!s.warnedMemoryOnly) {
            s.warnedMemoryOnly = true;
            Log::Warning(
                "Preferences are kept in memory only; Save does not write " + Quoted(s.filePath),
                kContext);
        }
        return;
    }

    auto run = [](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };

    auto write = [&](const std::string& key) {
        int rc = SQLITE_OK;
        if (s.oldFormsInFile && !s.deleteAllPending && StoresAsText(key)) {
            // Its blob twin from before keys were text goes, or it would outlive this write.
            rc = BindBlob(s.deleteOne, 1, key);
            if (rc == SQLITE_OK) {
                rc = run(s.deleteOne);
            }
            if (rc != SQLITE_OK) {
                return rc;
            }
        }
        auto found = s.values.find(key);
        if (found == s.values.end()) {
            if (s.deleteAllPending) {
                return SQLITE_OK;  // already gone with the rest
            }
            rc = BindBytes(s.deleteOne, 1, key);
            return rc == SQLITE_OK ? run(s.deleteOne) : rc;
        }
        const Value& value = found->second;
        rc = BindBytes(s.upsert, 1, key);
        if (rc == SQLITE_OK) {
            rc = sqlite3_bind_int(s.upsert, 2, static_cast<int>(value.index()));
        }
        if (rc == SQLITE_OK) {
            if (const auto* i = std::get_if<kInt>(&value)) {
                rc = sqlite3_bind_int64(s.upsert, 3, *i);
            } else if (const auto* f = std::get_if<kFloat>(&value)) {
                // A double holds every float exactly; NaN is the one value SQLite turns to NULL.
                rc = std::isnan(*f) ? sqlite3_bind_null(s.upsert, 3)
                                    : sqlite3_bind_double(s.upsert, 3, static_cast<double>(*f));
            } else {
                rc = BindBytes(s.upsert, 3, std::get<kString>(value));
            }
        }
        if (rc == SQLITE_OK) {
            return run(s.upsert);
        }
        sqlite3_clear_bindings(s.upsert);
        return rc;
    };

    int rc = Exec(s.db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && s.deleteAllPending) {
        rc = run(s.deleteAll);
    }
    if (rc == SQLITE_OK) {
        rc = ForEachWritten(s, write);
    }
    std::string lost;
    if (rc == SQLITE_OK) {
        rc = ReadBackLocked(s, lost);
    }
    if (rc == SQLITE_OK && !lost.empty()) {
        Exec(s.db, "ROLLBACK");
        Log::Error("Saving preferences to " + Quoted(s.filePath) + " failed: the file does not " +
                       "hold what was written for " + lost +
                       " (it is damaged); the changes stay pending",
                   kContext);
        return;
    }
    if (rc == SQLITE_OK) {
        rc = Exec(s.db, "COMMIT");
    }
    if (rc != SQLITE_OK) {
        std::string reason = DbError(s.db, rc);
        if (sqlite3_get_autocommit(s.db) == 0) {
            Exec(s.db, "ROLLBACK");
        }
        Log::Error("Saving preferences to " + Quoted(s.filePath) + " failed: " + reason +
                       "; the changes stay pending",
                   kContext);
        return;
    }
    if (!s.oldFormKeys.empty()) {
        Log::Info("Stored " + std::to_string(s.oldFormKeys.size()) + " preferences of " +
                      Quoted(s.filePath) + " as text",
                  kContext);
    }
    if (s.deleteAllPending) {
        s.oldFormsInFile = false;
    }
    s.dirty.clear();
    s.oldFormKeys.clear();
    s.deleteAllPending = false;
#ifdef __EMSCRIPTEN__
    // The page's data folder lives in memory over the browser's own storage: what was saved
    // survives a reload only once the page's shell has copied it there, in the background.
    EM_ASM(if (Module.keepData) Module.keepData(););
#endif
}

void CloseLocked(Store& s) {
    SaveLocked(s);
    LeaveWal(s);
    s.CloseDatabase();
    s.mode = Mode::Unbound;
    s.filePath.clear();
    s.warnedMemoryOnly = false;
    s.oldFormKeys.clear();
    s.oldFormsInFile = false;
}

// False when the value was there already (no change).
bool SetValueLocked(Store& s, const std::string& key, Value value) {
    auto found = s.values.find(key);
    if (found != s.values.end() && found->second.index() == value.index()) {
        // Unchanged values are no change (floats compared bit for bit: -0 and NaN count).
        bool same = false;
        if (const auto* f = std::get_if<kFloat>(&value)) {
            float old = std::get<kFloat>(found->second);
            same = std::memcmp(&old, f, sizeof old) == 0;
        } else {
            same = found->second == value;
        }
        if (same) {
            return false;
        }
    }
    s.values.insert_or_assign(key, std::move(value));
    s.dirty.insert(key);
    return true;
}

void SetValue(const std::string& key, Value value) {
    Store& s = TheStore();
    bool changed = false;
    {
        std::lock_guard lock(s.mutex);
        changed = SetValueLocked(s, key, std::move(value));
    }
    if (changed) {
        SaveAtEndOfFrame();
    }
}

const engine::StaticReset kReset(ResetLayer::Engine, "PreferenceStore", [] {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseDatabase();  // without saving
    s.values.clear();
    s.dirty.clear();
    s.oldFormKeys.clear();
    s.oldFormsInFile = false;
    s.deleteAllPending = false;
    s.mode = Mode::Unbound;
    s.filePath.clear();
    s.warnedMemoryOnly = false;
    FrameSave& save = TheFrameSave();
    save.due = false;
    save.work.Remove();
});

}  // namespace

void PreferenceStore::Open(const std::filesystem::path& dataFolder) {
    Store& s = TheStore();
    std::unique_lock lock(s.mutex);
    if (s.mode != Mode::Unbound) {
        CloseLocked(s);
    }
    ValueMap loaded;
    OpenLocked(s, dataFolder, loaded);

    // Changes not yet written anywhere (made before Open, or left by a Save that failed) are
    // kept: they stay pending on top of what the file holds.
    if (s.HasPending()) {
        Log::Info(
            "Keeping " + std::to_string(s.dirty.size()) +
                (s.deleteAllPending ? " unsaved changes after a DeleteAll" : " unsaved changes") +
                " for " + Quoted(s.filePath),
            kContext);
        if (!s.deleteAllPending) {
            for (const std::string& key : s.dirty) {
                auto found = s.values.find(key);
                if (found != s.values.end()) {
                    loaded.insert_or_assign(key, std::move(found->second));
                } else {
                    loaded.erase(key);
                }
            }
            s.values = std::move(loaded);
        }
        // After a pending DeleteAll, memory already holds exactly the wanted contents.
    } else {
        s.values = std::move(loaded);
    }
    // A file from before keys and strings were text is written anew by the first save.
    const bool pending = s.NeedsWrite();
    lock.unlock();
    if (pending) {
        SaveAtEndOfFrame();
    }
}

void PreferenceStore::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

bool PreferenceStore::IsOpen() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.mode == Mode::File;
}

std::filesystem::path PreferenceStore::FilePath() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.filePath;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto found = s.values.find(key);
    if (found == s.values.end()) {
        return defaultValue;
    }
    const auto* v = std::get_if<kInt>(&found->second);
    return v != nullptr ? *v : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto found = s.values.find(key);
    if (found == s.values.end()) {
        return defaultValue;
    }
    const auto* v = std::get_if<kFloat>(&found->second);
    return v != nullptr ? *v : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto found = s.values.find(key);
    if (found == s.values.end()) {
        return defaultValue;
    }
    const auto* v = std::get_if<kString>(&found->second);
    return v != nullptr ? *v : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    SetValue(key, Value(std::in_place_index<kInt>, value));
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    SetValue(key, Value(std::in_place_index<kFloat>, value));
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    SetValue(key, Value(std::in_place_index<kString>, value));
}

bool PreferenceStore::HasKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.values.contains(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    bool changed = false;
    {
        std::lock_guard lock(s.mutex);
        changed = s.values.erase(key) > 0;
        if (changed) {
            s.dirty.insert(key);
        }
    }
    if (changed) {
        SaveAtEndOfFrame();
    }
}

void PreferenceStore::DeleteAll() {
    Store& s = TheStore();
    {
        std::lock_guard lock(s.mutex);
        s.values.clear();
        s.dirty.clear();
        s.oldFormKeys.clear();
        s.deleteAllPending = true;
    }
    SaveAtEndOfFrame();
}

void PreferenceStore::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    SaveLocked(s);
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    std::vector<Entry> entries;
    entries.reserve(s.values.size());
    for (const auto& [key, value] : s.values) {
        Entry entry{key, 0};
        std::visit([&entry](const auto& v) { entry.value = v; }, value);
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

}  // namespace engine
