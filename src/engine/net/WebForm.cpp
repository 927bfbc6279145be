/*
 * Collects name and value pairs and joins them into one text, escaping each part before the
 * separators go in, so a "&" inside a value arrives as %26.
 */
#include "engine/net/WebForm.h"

namespace engine {
namespace {

void AppendEscaped(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        // Unsigned, so that bytes above 0x7F give a table index of 0 to 15: 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
}

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

std::string WebForm::Encoded() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        // Even an empty field writes "=", so `out` is empty only before the first.
        if (!out.empty()) {
            out += '&';
        }
        AppendEscaped(out, name);
        out += '=';
        AppendEscaped(out, value);
    }
    return out;
}

}  // namespace engine
