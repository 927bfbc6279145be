// QueryString: the parameters of a request target, read the way the app writes them.
//
// The app appends its values as plain text without escaping, so a value is everything up to
// the next "&": "+" stays "+" (the built-in banner reply carries base64 in "c"), only the first
// "=" splits a pair, and "%XX" is decoded only because a client library may escape blanks.
// The first of two pairs with one key wins. Plain functions, so that they can be fuzzed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace adserver {

struct QueryLimits {
    std::size_t maxBytes = 2048;  // the whole query, as sent
    std::size_t maxPairs = 64;
    std::size_t maxKeyBytes = 64;
    std::size_t maxValueBytes = 256;  // one value, decoded
};

class QueryString {
public:
    bool Has(std::string_view key) const;
    // The value of the first pair named `key`, or "" when there is none.
    const std::string& Get(std::string_view key) const;
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }

    void Add(std::string key, std::string value);

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

struct QueryParse {
    bool ok = false;
    std::string error;     // why it was refused, for the reply and the log line
    bool tooLong = false;  // the refusal was a size cap (the reply is 414)
    QueryString query;
};

// Reads the part of a target after "?" (without the "?"). Refuses a query over the limits, a
// "%" not followed by two hex digits, and control characters or NUL in a key or value.
QueryParse ParseQueryString(std::string_view query, const QueryLimits& limits = {});

// Splits a request target at its first "?" into the path and the query.
std::pair<std::string_view, std::string_view> SplitTarget(std::string_view target);

// The path with every run of "/" made one: the app's full-screen addresses put two slashes
// between the folder and the script name, its click address one.
std::string CollapseSlashes(std::string_view path);

}  // namespace adserver
