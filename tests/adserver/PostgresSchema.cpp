/*
 * Gives each test a PostgreSQL schema of its own: the constructor creates it, Url() leads
 * connections into it, and the destructor drops it with all its tables. Each statement runs on a
 * connection opened just for it.
 */
#include "adserver/PostgresSchema.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

namespace adserver_test {
namespace {

void Quiet(void*, const char*) {}

void Run(const std::string& sql) {
    PGconn* connection = PQconnectdb(TestPostgresUrl().c_str());
    EXPECT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
    PQsetNoticeProcessor(connection, Quiet, nullptr);  // "drop cascades to table ..."
    PGresult* result = PQexec(connection, sql.c_str());
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK)
        << sql << ": " << PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
}

}  // namespace

std::string TestPostgresUrl() {
    const char* url = std::getenv("MERRYLARKS_TEST_POSTGRES");
    return url ? url : "";
}

PostgresSchema::PostgresSchema() {
    std::random_device random;
    // The process id and a random number keep tests running at once from choosing the same name.
    name_ = "adserver_test_" + std::to_string(getpid()) + "_" + std::to_string(random() % 1000000);
    Run("CREATE SCHEMA " + name_);
    const std::string base = TestPostgresUrl();
    // "%3D" is an escaped "=", since the option's value is itself inside a URL parameter.
    url_ = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
           name_;
}

PostgresSchema::~PostgresSchema() {
    Run("DROP SCHEMA " + name_ + " CASCADE");
}

}  // namespace adserver_test
