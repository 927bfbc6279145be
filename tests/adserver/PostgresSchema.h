// A schema of its own in the test PostgreSQL server (MERRYLARKS_TEST_POSTGRES, set by
// tools/pg-temp), dropped afterwards, so that tests running at once count apart.
#pragma once

#include <string>

namespace adserver_test {

// The server's URL, or "" when no test server is named.
std::string TestPostgresUrl();

class PostgresSchema {
public:
    PostgresSchema();  // needs TestPostgresUrl() to be set
    ~PostgresSchema();
    PostgresSchema(const PostgresSchema&) = delete;
    PostgresSchema& operator=(const PostgresSchema&) = delete;

    // The server's URL with this schema as the search path: the ad server's tables go there.
    const std::string& Url() const { return url_; }

private:
    std::string name_;
    std::string url_;
};

}  // namespace adserver_test
