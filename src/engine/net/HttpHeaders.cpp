/*
 * Splits a raw header line at its first colon, trims both halves and merges them into the caller's
 * map, keeping nothing between calls.
 */
#include "engine/net/HttpHeaders.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string TrimHeaderText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

void AddHeaderLine(std::map<std::string, std::string>& headers, std::string_view line) {
    // Only the first colon divides, so the value in "Host: a:80" stays "a:80".
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) {
        return;
    }
    std::string name = TrimHeaderText(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string value = TrimHeaderText(line.substr(colon + 1));
    // `value` is copied, not moved, because the join below still needs it.
    auto [it, inserted] = headers.try_emplace(std::move(name), value);
    if (!inserted) {
        it->second += ", " + value;
    }
}

}  // namespace engine
