/*
 * Reads an address up to its first colon, giving up at the first character a scheme cannot hold.
 */
#include "engine/net/UrlScheme.h"

#include <cctype>

namespace engine {

std::string LeadingScheme(const std::string& url) {
    std::string scheme;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ':') {
            return scheme;
        }
        // Only a letter may come first: "a1:" gives "a1", "1a:" nothing.
        if (!std::isalpha(u) &&
            (scheme.empty() || (!std::isdigit(u) && c != '+' && c != '-' && c != '.'))) {
            return {};
        }
        scheme += static_cast<char>(std::tolower(u));
    }
    return {};
}

}  // namespace engine
