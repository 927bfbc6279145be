/*
 * Stores ad events as rows of one SQLite table and counts them per app and kind. Open sets up the
 * file and prepares the insert once; Record binds new values to that same statement for each
 * event, and Report prepares its own query. Both hold the mutex from start to end, because the
 * connection, the prepared insert and the connection's last error message are shared by all
 * threads. A long Report therefore holds up inserts in this process.
 */
#include "adserver/SqliteAdStore.h"

#include <sqlite3.h>

namespace adserver {
namespace {

// How long a write waits for another process's write before it gives up.
constexpr int kBusyMilliseconds = 10000;
// The pause between two tries at the set-up in Open.
constexpr int kSetUpRetryMilliseconds = 20;

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS ad_events (
    id INTEGER PRIMARY KEY,
    at BIGINT NOT NULL,
    kind TEXT NOT NULL,
    app TEXT NOT NULL,
    ad_id TEXT NOT NULL,
    spot_id TEXT NOT NULL,
    requester TEXT NOT NULL,
    device_id TEXT NOT NULL,
    google_id TEXT NOT NULL,
    language TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ad_events_app_kind ON ad_events (app, kind);
)";

constexpr const char* kInsert =
    "INSERT INTO ad_events (at, kind, app, ad_id, spot_id, requester, device_id, google_id, "
    "language) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

constexpr const char* kTotals =
    "SELECT app, kind, COUNT(*), COUNT(DISTINCT device_id) FROM ad_events GROUP BY app, kind";

// The text belongs to the connection's latest call, so it has to be read before another call
// replaces it.
std::string Message(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

}  // namespace

std::unique_ptr<SqliteAdStore> SqliteAdStore::Open(const std::string& path, std::string& error) {
    std::unique_ptr<SqliteAdStore> store(new SqliteAdStore());
    // The lock above is the only one the connection needs.
    sqlite3* db = nullptr;
    // SQLite's own locking is switched off with NOMUTEX, so the mutex_ that Record and Report take
    // is what keeps threads apart.
    const int opened =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite can hand out a handle even when opening failed. Storing it before the check gets it
    // closed on that path too, after Message has read the reason.
    store->db_.reset(db);
    if (opened != SQLITE_OK) {
        error = "cannot open " + path + ": " + Message(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    // NORMAL in WAL mode loses no committed row to a crash of the process, only to one of the
    // machine, and spares a disk flush per impression. Two servers starting on one new file
    // race for the switch to WAL and the schema, and SQLite answers the loser "locked" without
    // waiting on its busy timeout; so the set-up is tried again until that timeout is spent.
    std::string failure;
    // Only the pauses are counted: 10000 / 20 allows 500 of them, so at most 501 tries.
    for (int waited = 0;; waited += kSetUpRetryMilliseconds) {
        char* message = nullptr;
        int result = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;",
                                  nullptr, nullptr, &message);
        if (result == SQLITE_OK) {
            result = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
        }
        // The text is copied before SQLite's buffer is freed; freeing null does nothing.
        failure = message ? message : Message(db);
        sqlite3_free(message);
        if (result == SQLITE_OK) {
            break;
        }
        // Only a busy or locked database is worth another try; other errors end the set-up at
        // once.
        if ((result != SQLITE_BUSY && result != SQLITE_LOCKED) || waited >= kBusyMilliseconds) {
            error = "cannot set up " + path + ": " + failure;
            return nullptr;
        }
        sqlite3_sleep(kSetUpRetryMilliseconds);
    }
    sqlite3_stmt* insert = nullptr;
    const int prepared = sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
    store->insert_.reset(insert);
    if (prepared != SQLITE_OK) {
        error = "cannot prepare the insert in " + path + ": " + Message(db);
        return nullptr;
    }
    return store;
}

// SQLite refuses to close a connection that still has statements. The header declares insert_
// after db_, so the insert is finalized first; keep that order.
void SqliteAdStore::Close::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

void SqliteAdStore::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

bool SqliteAdStore::Record(const AdEvent& event, std::string& error) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* insert = insert_.get();
    // A statement that has been stepped takes no new bindings until it is reset.
    sqlite3_reset(insert);
    sqlite3_bind_int64(insert, 1, event.at);
    const std::string_view kind = KindName(event.kind);
    // SQLITE_STATIC makes SQLite keep the pointer rather than copy the text, so kind and the
    // strings of event must stay unchanged until the bindings are cleared below.
    sqlite3_bind_text(insert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
    int index = 3;
    // Parameters 3 to 9, in the column order of kInsert.
    for (const std::string* text : {&event.app, &event.adId, &event.spotId, &event.requester,
                                    &event.deviceId, &event.googleId, &event.language}) {
        sqlite3_bind_text(insert, index++, text->data(), static_cast<int>(text->size()),
                          SQLITE_STATIC);
    }
    const int done = sqlite3_step(insert);
    // Reset readies the statement for the next event, and clearing drops the pointers into event,
    // which may be gone once this returns.
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    if (done != SQLITE_DONE) {
        error = "cannot record the " + std::string(kind) + ": " + Message(db_.get());
        return false;
    }
    return true;
}

bool SqliteAdStore::Report(AdReport& report, std::string& error) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* totals = nullptr;
    if (sqlite3_prepare_v2(db_.get(), kTotals, -1, &totals, nullptr) != SQLITE_OK) {
        error = "cannot read the totals: " + Message(db_.get());
        return false;
    }
    report.clear();
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(totals)) == SQLITE_ROW) {
        // These pointers last only until the next step; the map makes its own copy of the app
        // name.
        const auto* app = reinterpret_cast<const char*>(sqlite3_column_text(totals, 0));
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(totals, 1));
        for (std::size_t k = 0; k < kAdEventKinds; ++k) {
            if (kind && KindName(static_cast<AdEventKind>(k)) == kind) {
                AdTotals& row = report[app ? app : ""];
                row.events[k] = sqlite3_column_int64(totals, 2);
                row.devices[k] = sqlite3_column_int64(totals, 3);
            }
        }
    }
    // Finalized before the result is looked at, so that both ways out free the statement. The loop
    // also ends on an error, and only SQLITE_DONE means that all rows were read.
    sqlite3_finalize(totals);
    if (step != SQLITE_DONE) {
        error = "cannot read the totals: " + Message(db_.get());
        return false;
    }
    return true;
}

}  // namespace adserver
