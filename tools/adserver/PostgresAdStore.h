// PostgresAdStore: the events in a PostgreSQL database, so that several server processes
// behind one address count into one place. Each thread of the server borrows a connection of
// its own from a small pool (made as needed, up to kMaxConnections; beyond that a thread waits
// for one to come back). A connection that broke is reset once and the insert tried again.
// The schema is made at open, under an advisory lock, so that processes starting together do
// not race to make it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "adserver/AdStore.h"

struct pg_conn;

namespace adserver {

class PostgresAdStore final : public AdStore {
public:
    static constexpr std::size_t kMaxConnections = 32;

    static std::unique_ptr<PostgresAdStore> Open(const std::string& url, std::string& error);

    bool Record(const AdEvent& event, std::string& error) override;
    bool Report(AdReport& report, std::string& error) override;

private:
    struct Finish {
        void operator()(pg_conn* connection) const;
    };
    using Connection = std::unique_ptr<pg_conn, Finish>;

    explicit PostgresAdStore(std::string url) : url_(std::move(url)) {}
    // A connection from the pool, or a new one; null with `error` set when none can be made.
    Connection Borrow(std::string& error);
    void GiveBack(Connection connection);
    Connection Connect(std::string& error) const;

    std::string url_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<Connection> idle_;
    std::size_t made_ = 0;
};

}  // namespace adserver
