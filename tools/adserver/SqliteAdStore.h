// SqliteAdStore: the events in one SQLite file. The file is in WAL mode with a busy timeout,
// so several server processes can share it: each insert waits its turn rather than failing.
// Within a process the one connection is used under a lock.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "adserver/AdStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace adserver {

class SqliteAdStore final : public AdStore {
public:
    static std::unique_ptr<SqliteAdStore> Open(const std::string& path, std::string& error);

    bool Record(const AdEvent& event, std::string& error) override;
    bool Report(AdReport& report, std::string& error) override;

private:
    SqliteAdStore() = default;

    struct Close {
        void operator()(sqlite3* db) const;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };

    std::mutex mutex_;
    std::unique_ptr<sqlite3, Close> db_;
    std::unique_ptr<sqlite3_stmt, Finalize> insert_;
};

}  // namespace adserver
