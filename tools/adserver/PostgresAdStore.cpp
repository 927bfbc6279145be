/*
 * Stores ad events as rows of one PostgreSQL table and counts them per app and kind. Open connects
 * once, makes the schema and seeds the pool with that connection. After that Record and Report
 * borrow a connection, use it without holding the mutex and hand it back, so that no connection
 * serves two threads at once. The mutex guards idle_ and made_, where made_ counts the connections
 * that are idle, lent out or still being opened; a successful Borrow therefore has to be matched
 * by one GiveBack.
 */
#include "adserver/PostgresAdStore.h"

#include <libpq-fe.h>

#include <array>
#include <cstdlib>

namespace adserver {
namespace {

// Any fixed number; only our own schema set-up takes this lock.
constexpr long long kSchemaLock = 7274001;

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS ad_events (
    id BIGSERIAL PRIMARY KEY,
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

// The order of the columns here fixes the order of the values array in Record.
constexpr const char* kInsert =
    "INSERT INTO ad_events (at, kind, app, ad_id, spot_id, requester, device_id, google_id, "
    "language) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)";

// A device is counted once within an app and kind, so device counts cannot be added up across
// rows: a device with a banner and a click is in both.
constexpr const char* kTotals =
    "SELECT app, kind, COUNT(*), COUNT(DISTINCT device_id) FROM ad_events GROUP BY app, kind";

struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

std::string Message(PGconn* connection) {
    std::string text = PQerrorMessage(connection);
    // libpq ends its messages with a line break, which would split the sentence or log line the
    // text is put into.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// "CREATE ... IF NOT EXISTS" tells that it skipped; that is no news to a log.
void Quiet(void*, const char*) {}

bool Exec(PGconn* connection, const char* sql, std::string& error) {
    const Result result(PQexec(connection, sql));
    const ExecStatusType status = PQresultStatus(result.get());
    // Both statuses are fine: the lock queries return a row, the schema returns none.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        error = Message(connection);
        return false;
    }
    return true;
}

}  // namespace

void PostgresAdStore::Finish::operator()(pg_conn* connection) const {
    PQfinish(connection);
}

PostgresAdStore::Connection PostgresAdStore::Connect(std::string& error) const {
    Connection connection(PQconnectdb(url_.c_str()));
    // A failed connect still yields an object, and the reason is read from it before it is freed
    // on return; null means that memory ran out.
    if (!connection || PQstatus(connection.get()) != CONNECTION_OK) {
        error = "cannot connect to " + MaskPassword(url_) + ": " +
                (connection ? Message(connection.get()) : "out of memory");
        return nullptr;
    }
    PQsetNoticeProcessor(connection.get(), Quiet, nullptr);
    return connection;
}

std::unique_ptr<PostgresAdStore> PostgresAdStore::Open(const std::string& url, std::string& error) {
    std::unique_ptr<PostgresAdStore> store(new PostgresAdStore(url));
    Connection connection = store->Connect(error);
    if (!connection) {
        return nullptr;
    }
    const std::string lock = "SELECT pg_advisory_lock(" + std::to_string(kSchemaLock) + ")";
    const std::string unlock = "SELECT pg_advisory_unlock(" + std::to_string(kSchemaLock) + ")";
    std::string problem;
    // The advisory lock belongs to the session, so the lock, the schema and the unlock have to run
    // on this same connection.
    const bool made =
        Exec(connection.get(), lock.c_str(), problem) && Exec(connection.get(), kSchema, problem);
    // Unlocked after a failure too, with a string of its own so that the reason in problem
    // survives.
    std::string ignored;
    Exec(connection.get(), unlock.c_str(), ignored);
    if (!made) {
        error = "cannot set up the tables in " + MaskPassword(url) + ": " + problem;
        return nullptr;
    }
    // The connection just used is the first of the pool and has to be counted, or the pool could
    // grow to 33.
    store->made_ = 1;
    store->idle_.push_back(std::move(connection));
    return store;
}

PostgresAdStore::Connection PostgresAdStore::Borrow(std::string& error) {
    {
        std::unique_lock lock(mutex_);
        // With 32 connections made and none idle a thread sleeps here until one comes back or a
        // slot is freed.
        returned_.wait(lock, [this] { return !idle_.empty() || made_ < kMaxConnections; });
        if (!idle_.empty()) {
            Connection connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        // The slot is taken before the mutex is released, so threads connecting at the same time
        // cannot pass the limit, and the slow connect holds up nobody else.
        ++made_;
    }
    Connection connection = Connect(error);
    if (!connection) {
        // The slot is freed again, so that a waiting thread can try to connect in its place.
        std::lock_guard lock(mutex_);
        --made_;
        returned_.notify_one();
    }
    return connection;
}

// Null stands for a connection that was dropped: its slot is freed, and a later Borrow can open a
// new one.
void PostgresAdStore::GiveBack(Connection connection) {
    std::lock_guard lock(mutex_);
    if (connection) {
        idle_.push_back(std::move(connection));
    } else {
        --made_;
    }
    returned_.notify_one();
}

bool PostgresAdStore::Record(const AdEvent& event, std::string& error) {
    Connection connection = Borrow(error);
    if (!connection) {
        return false;
    }
    const std::string at = std::to_string(event.at);
    const std::string kind(KindName(event.kind));
    // These pointers borrow from at, kind and event, which outlive the calls below. The values
    // travel as text, and the server converts the first to BIGINT.
    const std::array<const char*, 9> values = {at.c_str(),
                                               kind.c_str(),
                                               event.app.c_str(),
                                               event.adId.c_str(),
                                               event.spotId.c_str(),
                                               event.requester.c_str(),
                                               event.deviceId.c_str(),
                                               event.googleId.c_str(),
                                               event.language.c_str()};
    bool stored = false;
    for (int attempt = 0; attempt < 2 && !stored; ++attempt) {
        const Result result(PQexecParams(connection.get(), kInsert, 9, nullptr, values.data(),
                                         nullptr, nullptr, 0));
        stored = PQresultStatus(result.get()) == PGRES_COMMAND_OK;
        if (!stored) {
            error = "cannot record the " + kind + ": " + Message(connection.get());
            if (PQstatus(connection.get()) != CONNECTION_BAD) {
                break;  // the database refused the row; trying again would not help
            }
            PQreset(connection.get());
        }
    }
    // Still broken after the reset: closing it here makes GiveBack free the slot rather than pool
    // a dead connection.
    if (PQstatus(connection.get()) == CONNECTION_BAD) {
        connection.reset();
    }
    GiveBack(std::move(connection));
    return stored;
}

bool PostgresAdStore::Report(AdReport& report, std::string& error) {
    Connection connection = Borrow(error);
    if (!connection) {
        return false;
    }
    const Result result(PQexec(connection.get(), kTotals));
    const bool read = PQresultStatus(result.get()) == PGRES_TUPLES_OK;
    if (!read) {
        error = "cannot read the totals: " + Message(connection.get());
    } else {
        // Cleared only once the query has worked, so a failed read leaves the caller's report as
        // it was.
        report.clear();
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            const std::string kind = PQgetvalue(result.get(), row, 1);
            for (std::size_t k = 0; k < kAdEventKinds; ++k) {
                // A row whose kind matches no KindName is passed over. A matching row with counts
                // 5 and 3 sets events[k] to 5 and devices[k] to 3 for its app.
                if (KindName(static_cast<AdEventKind>(k)) == kind) {
                    AdTotals& totals = report[PQgetvalue(result.get(), row, 0)];
                    totals.events[k] = std::strtoll(PQgetvalue(result.get(), row, 2), nullptr, 10);
                    totals.devices[k] = std::strtoll(PQgetvalue(result.get(), row, 3), nullptr, 10);
                }
            }
        }
    }
    GiveBack(std::move(connection));
    return read;
}

}  // namespace adserver
