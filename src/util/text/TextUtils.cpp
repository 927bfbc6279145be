/*
 * Text helpers in two groups. Those concerned with characters decode UTF-8 through engine/Utf8 and
 * count code points, while Split, JoinPath, Multiply and the Append functions work on plain bytes.
 * The shorter overloads of Split and LastIndexOfAny fill in a limit or start index and call the
 * full ones.
 */
#include "util/text/TextUtils.h"

#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/Utf8.h"

namespace {

using engine::AppendUtf8;
using engine::DecodeUtf8;
using engine::DecodeUtf8At;

// Upper case of the letters that the app's languages write; others map to themselves.
char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if (c == 0xB5) {
        return 0x39C;  // micro sign
    }
    // 0xF7 is the division sign in the middle of the Latin-1 letters and has no upper case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    // Must come before the pair rule below, which would turn 0x131 into 0x130, the dotted capital
    // I.
    if (c == 0x131) {
        return U'I';  // dotless i
    }
    // Here capitals are even and the small letter follows: 0x101 gives 0x100. In the next block
    // capitals are odd, so 0x13A gives 0x139. 0x138 and 0x149 lie outside both ranges and stay as
    // they are.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        return (c & 1) ? c - 1 : c;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return (c & 1) ? c : c - 1;
    }
    if (c == 0x17F) {
        return U'S';  // long s
    }
    if (c >= 0x430 && c <= 0x44F) {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    return c;
}

}  // namespace

std::string TextUtils::Multiply(std::string_view source, int multiplier) {
    // Checked before the cast in reserve, where a negative number would become a huge size.
    if (multiplier < 0) {
        throw std::invalid_argument("The multiplier must not be negative");
    }
    std::string out;
    out.reserve(source.size() * static_cast<std::size_t>(multiplier));
    for (int i = 0; i < multiplier; ++i) {
        out += source;
    }
    return out;
}

std::string TextUtils::GetCapitalized(std::string_view s) {
    if (s.empty()) {
        return {};
    }
    const engine::Utf8Char first = DecodeUtf8At(s, 0);
    if (!first.valid) {
        return std::string(s);
    }
    // Rebuilt rather than changed in place, since the capital can take fewer bytes: dotless i has
    // two, 'I' one.
    std::string out;
    AppendUtf8(out, ToUpper(first.codePoint));
    out += s.substr(first.length);
    return out;
}

std::optional<std::string> TextUtils::GetCapitalized(const std::string* s) {
    if (s == nullptr) {
        return std::nullopt;
    }
    return GetCapitalized(std::string_view(*s));
}

void TextUtils::LimitLength(std::string& s, int max) {
    if (max < 0) {
        s.clear();
        return;
    }
    // i is a byte offset that moves a whole character at a time, so the cut never splits one:
    // "äbc" with max 2 keeps 3 bytes.
    std::size_t i = 0;
    for (int count = 0; count < max && i < s.size(); ++count) {
        i += DecodeUtf8At(s, i).length;
    }
    s.resize(i);
}

std::string TextUtils::JoinPath(const std::vector<std::string>& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) {
            // Goes between parts without looking at them, so an empty part or one ending in a
            // separator gives two in a row.
            out += static_cast<char>(std::filesystem::path::preferred_separator);
        }
        out += path[i];
    }
    return out;
}

std::vector<std::string> TextUtils::Split(std::string_view srcValue, char c) {
    return Split(srcValue, c, std::numeric_limits<int>::max());
}

std::vector<std::string> TextUtils::Split(std::string_view srcValue, char c, int count) {
    if (count < 0) {
        throw std::invalid_argument("Count cannot be less than zero");
    }
    std::vector<std::string> pieces;
    if (count == 0) {
        return pieces;
    }
    std::size_t start = 0;
    // Stops one piece short of count, leaving the last for the rest: "a,b,c" with count 2 gives
    // "a" and "b,c".
    while (static_cast<int>(pieces.size()) < count - 1) {
        const std::size_t at = srcValue.find(c, start);
        if (at == std::string_view::npos) {
            break;
        }
        pieces.emplace_back(srcValue.substr(start, at - start));
        start = at + 1;
    }
    // Runs even when nothing is left, so "a," ends with an empty piece and an empty text gives one
    // empty piece.
    pieces.emplace_back(srcValue.substr(start));
    return pieces;
}

int TextUtils::IndexOfAny(std::string_view str, std::string_view c, int startIndex) {
    const std::u32string text = DecodeUtf8(str);
    const std::u32string anyOf = DecodeUtf8(c);
    // A start equal to the length is accepted and finds nothing; LastIndexOfAny needs an existing
    // character to start from and refuses it.
    if (startIndex < 0 || static_cast<std::size_t>(startIndex) > text.size()) {
        return -1;
    }
    const std::size_t at = text.find_first_of(anyOf, static_cast<std::size_t>(startIndex));
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

int TextUtils::LastIndexOfAny(std::string_view str, std::string_view c, int startIndex) {
    const std::u32string text = DecodeUtf8(str);
    const std::u32string anyOf = DecodeUtf8(c);
    if (startIndex < 0 || static_cast<std::size_t>(startIndex) >= text.size()) {
        return -1;
    }
    const std::size_t at = text.find_last_of(anyOf, static_cast<std::size_t>(startIndex));
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

int TextUtils::LastIndexOfAny(std::string_view str, std::string_view c) {
    // For an empty text the start is -1, which the range check answers with -1.
    return LastIndexOfAny(str, c, static_cast<int>(engine::CountUtf8(str)) - 1);
}

std::string& TextUtils::AppendLine(std::string& sb, std::string_view s) {
    sb += s;
    sb += '\n';
    return sb;
}

std::string& TextUtils::AppendSemicolon(std::string& sb, std::string_view str) {
    sb += str;
    sb += ';';
    return sb;
}
