/*
 * Splits the launch address into query arguments, opens addresses through the platform and builds
 * the text of script calls. The address is parsed once into a map that the lookups share; values
 * stay encoded there and are decoded on each request. Opening an address and evaluating a script
 * call both leave a line in the log, and for a script call that line is the sole effect.
 */
#include "util/web/WebUtils.h"

#include <vector>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/platform/Platform.h"
#include "util/encoding/EncodingUtils.h"

namespace {

constexpr std::string_view kContext = "Utils";  // the log context of every Utils domain

// The launch-address arguments, read on first use and kept until the static reset.
std::optional<std::map<std::string, std::string>> webArguments;

// The reset destroys the map, so a reference obtained from GetWebArguments must not be held across
// it. The next lookup parses the address again.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "WebUtils",
                                 [] { webArguments.reset(); });

std::string EscapeScriptString(std::string_view param) {
    std::string out;
    for (char ch : param) {
        // The result goes between single quotes. A bare quote would end the literal early, and a
        // bare backslash at the end would swallow the closing quote.
        if (ch == '\\' || ch == '\'') {
            out += '\\';
        }
        out += ch;
    }
    return out;
}

}  // namespace

std::string WebUtils::GetWebArgumentsAsString() {
    return engine::Platform::Current().Facts().launchAddress;
}

const std::map<std::string, std::string>& WebUtils::GetWebArguments() {
    if (webArguments) {
        return *webArguments;
    }
    // The map is created before parsing, so an address without arguments is also remembered, as an
    // empty map, and is not parsed again.
    webArguments.emplace();
    // The pieces are views into this string, so it has to live until the loop below has copied
    // keys and values out of them.
    const std::string address = GetWebArgumentsAsString();
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Running one step past the last character closes the final piece, which has no separator
    // after it: "page?a=1&b=2" gives "page", "a=1" and "b=2".
    for (std::size_t i = 0; i <= address.size(); ++i) {
        if (i == address.size() || address[i] == '?' || address[i] == '&') {
            pieces.push_back(std::string_view(address).substr(start, i - start));
            start = i + 1;
        }
    }
    // Piece 0 is whatever stands before the first separator, the page itself, and is not an
    // argument.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].empty()) {
            continue;
        }
        const std::size_t eq = pieces[i].find('=');
        // Without a '=' the position is npos, so the whole piece becomes the key.
        std::string key(pieces[i].substr(0, eq));
        std::string value(eq == std::string_view::npos ? std::string_view()
                                                       : pieces[i].substr(eq + 1));
        webArguments->try_emplace(std::move(key), std::move(value));  // the first one counts
    }
    return *webArguments;
}

std::optional<std::string> WebUtils::GetWebArgument(const std::string& key) {
    const auto& arguments = GetWebArguments();
    const auto found = arguments.find(key);
    if (found == arguments.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> WebUtils::GetDecodedWebArgument(const std::string& key) {
    const std::optional<std::string> value = GetWebArgument(key);
    if (!value) {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const char ch = (*value)[i];
        // Only a literal '#' ends the value. An escaped one, "%23", is decoded below and kept,
        // because the index has moved past it.
        if (ch == '#') {
            break;
        }
        // The length check keeps both digits inside the value, so a trailing "%5" is copied as it
        // stands. For "%52" the digits 5 and 2 give 5 * 16 + 2 = 82, the letter R, and two extra
        // characters are skipped.
        const int high =
            ch == '%' && i + 2 < value->size() ? EncodingUtils::HexDigitValue((*value)[i + 1]) : -1;
        const int low = high >= 0 ? EncodingUtils::HexDigitValue((*value)[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += ch == '+' ? ' ' : ch;
        }
    }
    return out;
}

void WebUtils::OpenURL(const std::string& url) {
    engine::Log::Info("Application Opening URL: " + url, kContext);
    engine::Platform::Current().OpenUrl(url);
}

// The size is joined on with '&', so the address should already have a query: "page?a=1" with 800
// and 600 becomes "page?a=1&width=800&height=600". The last parameter has no effect.
void WebUtils::OpenUrl(const std::string& url, int w, int h, bool /*canEmbed*/) {
    OpenURL(url + "&width=" + std::to_string(w) + "&height=" + std::to_string(h));
}

std::string WebUtils::ExternalEvalCall(std::string_view funcName) {
    return std::string(funcName) + "()";
}

std::string WebUtils::ExternalEvalCall(std::string_view funcName, std::string_view param) {
    return std::string(funcName) + "('" + EscapeScriptString(param) + "')";
}

std::string WebUtils::ExternalEvalCall(std::string_view funcName, std::string_view param1,
                                       std::string_view param2, std::string_view param3) {
    return std::string(funcName) + "('" + EscapeScriptString(param1) + "','" +
           EscapeScriptString(param2) + "','" + EscapeScriptString(param3) + "')";
}

void WebUtils::ExternalEval(std::string_view funcName) {
    engine::Log::Info("ExternalEval without a hosting page: " + ExternalEvalCall(funcName),
                      kContext);
}

void WebUtils::ExternalEval(std::string_view funcName, std::string_view param) {
    engine::Log::Info("ExternalEval without a hosting page: " + ExternalEvalCall(funcName, param),
                      kContext);
}

void WebUtils::ExternalEval(std::string_view funcName, std::string_view param1,
                            std::string_view param2, std::string_view param3) {
    engine::Log::Info("ExternalEval without a hosting page: " +
                          ExternalEvalCall(funcName, param1, param2, param3),
                      kContext);
}
