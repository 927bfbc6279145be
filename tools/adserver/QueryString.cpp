/*
 * Turns the raw query of a request into decoded key and value pairs, and tidies request paths.
 * ParseQueryString cuts the text at "&", splits a piece at its first "=", decodes both halves and
 * only then checks their sizes, stopping at the first fault. Pairs read before a fault stay in the
 * result, so a caller has to look at ok before using the query.
 */
#include "adserver/QueryString.h"

#include <algorithm>

namespace adserver {
namespace {

// The value of one hex digit in either case ("7" gives 7, "b" and "B" give 11), or -1 for another
// character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes "%XX" into `out`; false with `error` set on a broken escape or a control character.
bool Decode(std::string_view text, std::string& out, std::string& error) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text, so "%4" at the end is refused. "%41" gives 4 *
            // 16 + 1 = 65, the letter "A".
            const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                error = "a \"%\" not followed by two hex digits";
                return false;
            }
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // Checked after decoding, so "%00" is refused like a raw NUL. Without the unsigned cast,
        // bytes from 0x80 up could be negative and UTF-8 text would be taken for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            error = "a control character";
            return false;
        }
        out.push_back(c);
    }
    return true;
}

}  // namespace

// Tells a key sent with an empty value from a missing one, which Get cannot.
bool QueryString::Has(std::string_view key) const {
    return std::any_of(pairs_.begin(), pairs_.end(),
                       [&](const auto& pair) { return pair.first == key; });
}

const std::string& QueryString::Get(std::string_view key) const {
    // Static, so that the reference returned for a missing key stays valid after the call.
    static const std::string kNone;
    for (const auto& pair : pairs_) {
        if (pair.first == key) {
            return pair.second;
        }
    }
    return kNone;
}

void QueryString::Add(std::string key, std::string value) {
    pairs_.emplace_back(std::move(key), std::move(value));
}

QueryParse ParseQueryString(std::string_view query, const QueryLimits& limits) {
    QueryParse result;
    if (query.size() > limits.maxBytes) {
        result.tooLong = true;
        result.error = "query of " + std::to_string(query.size()) + " bytes, over the " +
                       std::to_string(limits.maxBytes) + " allowed";
        return result;
    }
    std::size_t start = 0;
    // "a=1&&b=x%20y&" gives a = "1" and b = "x y". The empty piece after the last "&" is visited
    // with start equal to the size, and the next start lies past it, which ends the loop.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) {
            end = query.size();
        }
        const std::string_view piece = query.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) {
            continue;  // "&&" or a trailing "&"
        }
        // Empty pieces do not count; with the default limits 64 pairs pass and the 65th is
        // refused.
        if (result.query.Pairs().size() >= limits.maxPairs) {
            result.tooLong = true;
            result.error = "more than " + std::to_string(limits.maxPairs) + " parameters";
            return result;
        }
        // "a=b=c" gives the value "b=c". Without "=" the whole piece is the key and the value is
        // empty.
        const std::size_t equals = piece.find('=');
        const std::string_view rawKey = piece.substr(0, equals);
        const std::string_view rawValue =
            equals == std::string_view::npos ? std::string_view{} : piece.substr(equals + 1);
        std::string key;
        std::string value;
        std::string error;
        if (!Decode(rawKey, key, error) || !Decode(rawValue, value, error)) {
            result.error = "parameter \"" + std::string(rawKey.substr(0, 32)) + "\": " + error;
            return result;
        }
        if (key.empty()) {
            result.error = "a parameter without a name";
            return result;
        }
        if (key.size() > limits.maxKeyBytes || value.size() > limits.maxValueBytes) {
            result.tooLong = true;
            result.error = "parameter \"" + key.substr(0, 32) + "\" over " +
                           std::to_string(key.size() > limits.maxKeyBytes ? limits.maxKeyBytes
                                                                          : limits.maxValueBytes) +
                           " bytes";
            return result;
        }
        result.query.Add(std::move(key), std::move(value));
    }
    result.ok = true;
    return result;
}

// The views point into target, which has to outlive them. "/ad?x=1?y" gives "/ad" and "x=1?y";
// "/ad" and "/ad?" both give an empty query.
std::pair<std::string_view, std::string_view> SplitTarget(std::string_view target) {
    const std::size_t mark = target.find('?');
    if (mark == std::string_view::npos) {
        return {target, {}};
    }
    return {target.substr(0, mark), target.substr(mark + 1)};
}

std::string CollapseSlashes(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        // A slash is dropped when the last character kept is one too: "//a///b/" becomes "/a/b/".
        if (c != '/' || out.empty() || out.back() != '/') {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace adserver
