#include "toolkit/TextFormat.h"

#include <cstddef>

#include "toolkit/Utf8.h"

namespace toolkit {
namespace {

// Digits at `i` as a number (advancing `i`); nullopt when there are none or they overflow.
std::optional<std::size_t> ReadNumber(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    std::size_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + static_cast<std::size_t>(text[i] - '0');
        if (value > 1'000'000) {
            return std::nullopt;
        }
        ++i;
    }
    if (i == start) {
        return std::nullopt;
    }
    return value;
}

void SkipSpaces(std::string_view text, std::size_t& i) {
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
}

}  // namespace

std::optional<std::string> FormatText(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        if (ch == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        SkipSpaces(format, i);
        const std::optional<std::size_t> index = ReadNumber(format, i);
        if (!index || *index >= args.size()) {
            return std::nullopt;
        }
        SkipSpaces(format, i);
        std::size_t width = 0;
        bool left = false;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            if (i < format.size() && format[i] == '-') {
                left = true;
                ++i;
            }
            const std::optional<std::size_t> w = ReadNumber(format, i);
            if (!w) {
                return std::nullopt;
            }
            width = *w;
            SkipSpaces(format, i);
        }
        if (i < format.size() && format[i] == ':') {
            while (i < format.size() && format[i] != '}') {
                if (format[i] == '{') {
                    return std::nullopt;
                }
                ++i;
            }
        }
        if (i >= format.size() || format[i] != '}') {
            return std::nullopt;
        }
        ++i;
        const std::string& arg = args[*index];
        const std::size_t length = CountUtf8(arg);
        const std::size_t pad = width > length ? width - length : 0;
        if (!left) {
            out.append(pad, ' ');
        }
        out += arg;
        if (left) {
            out.append(pad, ' ');
        }
    }
    return out;
}

}  // namespace toolkit
