/*
 * Scans a format once from left to right, copying plain characters and replacing each item with
 * padded text from a callback. ReadNumber and SkipSpaces advance a shared position, so the order
 * of the calls is the grammar itself. FormatText supplies a callback that picks from a list of
 * texts and turns either failure into nullopt.
 */
#include "toolkit/TextFormat.h"

#include <algorithm>

#include "engine/Utf8.h"

namespace toolkit {
namespace {

// Digits at `i` as a number (advancing `i`); nullopt when there are none or the number reaches
// kFormatNumberLimit.
std::optional<std::size_t> ReadNumber(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    std::size_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + static_cast<std::size_t>(text[i] - '0');
        // Testing after every digit keeps the value below ten million, so a long run of digits
        // cannot overflow it.
        if (value >= kFormatNumberLimit) {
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

std::optional<FormatFailure> FormatComposite(std::string_view format, std::size_t argumentCount,
                                             const FormatArgumentText& argumentText,
                                             std::string& out) {
    out.reserve(out.size() + format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        // Closing braces inside an item are consumed further down, so one met here has to be
        // doubled.
        if (ch == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return FormatFailure::Malformed;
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
        // No spaces are skipped before this, which makes "{ 0}" malformed.
        const std::optional<std::size_t> index = ReadNumber(format, i);
        if (!index) {
            return FormatFailure::Malformed;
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
                return FormatFailure::Malformed;
            }
            width = std::min(*w, kMaxFormatAlignment);
            SkipSpaces(format, i);
        }
        std::string_view pattern;
        if (i < format.size() && format[i] == ':') {
            const std::size_t start = ++i;
            // The first closing brace ends the pattern, so a pattern cannot contain braces. If the
            // format ends first, the check after this block rejects it.
            while (i < format.size() && format[i] != '}') {
                if (format[i] == '{') {
                    return FormatFailure::Malformed;
                }
                ++i;
            }
            pattern = format.substr(start, i - start);
        }
        if (i >= format.size() || format[i] != '}') {
            return FormatFailure::Malformed;
        }
        ++i;
        // The index is compared only once the item has proved well formed: with one argument,
        // "{9}" is a missing argument but "{9" is malformed.
        if (*index >= argumentCount) {
            return FormatFailure::MissingArgument;
        }
        const std::string text = argumentText(FormatItem{*index, pattern});
        // Counting characters instead of bytes keeps accented text aligned: "é" takes two bytes,
        // yet in "{0,3}" it gets two spaces.
        const std::size_t length = engine::CountUtf8(text);
        const std::size_t pad = width > length ? width - length : 0;
        if (!left) {
            out.append(pad, ' ');
        }
        // The text goes out as it is; braces in an argument are not read as items.
        out += text;
        if (left) {
            out.append(pad, ' ');
        }
    }
    return std::nullopt;
}

std::optional<std::string> FormatText(std::string_view format, std::span<const std::string> args) {
    std::string out;
    // The index needs no check here, because FormatComposite asks only for indexes below the count
    // it was given.
    const auto argument = [args](const FormatItem& item) { return args[item.index]; };
    if (FormatComposite(format, args.size(), argument, out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace toolkit
