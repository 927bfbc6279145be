#include "util/encoding/EncodingUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/Utf8.h"

namespace {

using engine::AppendUtf8;
using engine::DecodeUtf8At;

constexpr char32_t kReplacement = engine::kReplacementCharacter;

// UTF-16 writes a character past U+FFFF as a unit from this range followed by one from the low
// range; neither half is a character alone.
bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position in the alphabet is the 6-bit value: 'A' gives 0 and '/' gives 63. '=' is not in the
// alphabet, so padding that is out of place gives -1.
int Base64Value(char ch) {
    const std::size_t pos = kBase64Alphabet.find(ch);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

}  // namespace

std::string EncodingUtils::EncodeNonAsciiCharacters(std::string_view value) {
    std::string out;
    std::array<char, 16> buffer{};
    // Takes one UTF-16 unit, at most 0xFFFF, so the text is six characters and fits the buffer
    // with its terminator.
    const auto escape = [&](char32_t unit) {
        std::snprintf(buffer.data(), buffer.size(), "\\u%04x", static_cast<unsigned>(unit));
        out += buffer.data();
    };
    for (std::size_t i = 0; i < value.size();) {
        const engine::Utf8Char d = DecodeUtf8At(value, i);
        i += d.length;
        if (d.codePoint < 0x80) {
            out += static_cast<char>(d.codePoint);
        } else if (d.codePoint < 0x10000) {
            escape(d.codePoint);
        } else {
            const char32_t v = d.codePoint - 0x10000;
            escape(0xD800 + (v >> 10));
            escape(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string EncodingUtils::DecodeEncodedNonAsciiCharacters(std::string_view value) {
    // A match is a backslash, 'u' and four ASCII letters or digits; its code, when the four
    // are hexadecimal.
    const auto matchAt = [&](std::size_t i) {
        // The length test must come first, as it keeps the reads here and in codeAt inside the
        // text.
        if (i + 6 > value.size() || value[i] != '\\' || value[i + 1] != 'u') {
            return false;
        }
        return std::all_of(value.begin() + static_cast<std::ptrdiff_t>(i + 2),
                           value.begin() + static_cast<std::ptrdiff_t>(i + 6), [](char ch) {
                               return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') ||
                                      (ch >= 'A' && ch <= 'Z');
                           });
    };
    // Call only where matchAt(i) holds. Parsing "12G4" stops at 'G' without an error, so the end
    // pointer is compared too, to insist on four hex digits.
    const auto codeAt = [&](std::size_t i) -> std::optional<char32_t> {
        unsigned code = 0;
        const auto result = std::from_chars(value.data() + i + 2, value.data() + i + 6, code, 16);
        if (result.ec != std::errc() || result.ptr != value.data() + i + 6) {
            return std::nullopt;
        }
        return static_cast<char32_t>(code);
    };
    std::string out;
    std::size_t i = 0;
    while (i < value.size()) {
        if (!matchAt(i)) {
            // Copying byte by byte keeps multi-byte UTF-8 intact, since none of its bytes can
            // equal a backslash.
            out += value[i++];
            continue;
        }
        const std::optional<char32_t> code = codeAt(i);
        if (code && IsHighSurrogate(*code) && matchAt(i + 6)) {
            const std::optional<char32_t> low = codeAt(i + 6);
            if (low && IsLowSurrogate(*low)) {
                // Reverses the split: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                // Both groups, 12 characters, are consumed.
                AppendUtf8(out, 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00));
                i += 12;
                continue;
            }
        }
        if (!code || IsHighSurrogate(*code) || IsLowSurrogate(*code)) {
            out += value.substr(i, 6);  // no character to put there
        } else {
            AppendUtf8(out, *code);
        }
        i += 6;
    }
    return out;
}

std::string EncodingUtils::DecodeEncodedNonAsciiCharacters(const std::string* value) {
    return value ? DecodeEncodedNonAsciiCharacters(std::string_view(*value)) : std::string();
}

std::string EncodingUtils::ToBase64String(std::span<const std::uint8_t> getBytes) {
    std::string out;
    // Rounds up to whole groups of three bytes: 4 bytes need 2 groups, so 8 characters.
    out.reserve((getBytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < getBytes.size(); i += 3) {
        const std::size_t left = getBytes.size() - i;
        // Up to three bytes fill 24 bits from the top, and missing ones stay zero. "Ma" gives
        // 0x4D6100, whose sextets 19, 22 and 4 are "TWE", with '=' for the absent third byte.
        std::uint32_t group = static_cast<std::uint32_t>(getBytes[i]) << 16;
        if (left > 1) {
            group |= static_cast<std::uint32_t>(getBytes[i + 1]) << 8;
        }
        if (left > 2) {
            group |= getBytes[i + 2];
        }
        out += kBase64Alphabet[(group >> 18) & 0x3F];
        out += kBase64Alphabet[(group >> 12) & 0x3F];
        out += left > 1 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
        out += left > 2 ? kBase64Alphabet[group & 0x3F] : '=';
    }
    return out;
}

std::vector<std::uint8_t> EncodingUtils::FromBase64String(std::string_view encrypted) {
    const auto fail = [] {
        throw std::invalid_argument("The input is not a valid Base-64 string");
    };
    std::string text;
    for (char ch : encrypted) {
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') {
            text += ch;
        }
    }
    // Counted after whitespace is dropped, so line breaks inside the input do not matter.
    if (text.size() % 4 != 0) {
        fail();
    }
    std::size_t padding = 0;
    // Stops at two, the most a valid group can carry; a third '=' stays in the body and fails the
    // alphabet lookup.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const int v = Base64Value(text[i]);
        if (v < 0) {
            fail();
        }
        // At most 12 pending bits are ever needed, so older bits may be shifted out of the top of
        // group. "TWE=" yields 0x4D after two characters and 0x61 after the third; the 2 bits left
        // over are dropped.
        group = (group << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((group >> bits) & 0xFF));
        }
    }
    return out;
}

// The text is UTF-8 already, so its bytes are copied one for one, embedded zeros included.
std::vector<std::uint8_t> EncodingUtils::UTF8GetBytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> EncodingUtils::UTF8GetBytes(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // The ++i consumes the low half, and the loop's own step then moves past the pair. The
            // bounds test above is what makes this read valid.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            unit = kReplacement;
        }
        AppendUtf8(out, unit);
    }
    return UTF8GetBytes(std::string_view(out));
}

std::string EncodingUtils::GetString(std::span<const std::uint8_t> responseBytes) {
    return engine::SanitizeUtf8(std::string_view(
        reinterpret_cast<const char*>(responseBytes.data()), responseBytes.size()));
}

std::string EncodingUtils::ByteArrayToHexString(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // 0x2A gives '2' then 'a', the order HexToByteArray reads back.
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

std::vector<std::uint8_t> EncodingUtils::HexToByteArray(std::string_view hex) {
    // An even length also guarantees that hex[i * 2 + 1] exists for each output byte below.
    if (hex.size() % 2 == 1) {
        throw std::invalid_argument("The binary key cannot have an odd number of digits");
    }
    std::vector<std::uint8_t> out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] =
            static_cast<std::uint8_t>((GetHexVal(hex[i * 2]) << 4) + GetHexVal(hex[i * 2 + 1]));
    }
    return out;
}

int EncodingUtils::HexDigitValue(char hex) {
    if (hex >= '0' && hex <= '9') {
        return hex - '0';
    }
    if (hex >= 'a' && hex <= 'f') {
        return hex - 'a' + 10;
    }
    if (hex >= 'A' && hex <= 'F') {
        return hex - 'A' + 10;
    }
    return -1;
}

// Subtracts by range: '7' is 55 - 48 = 7, 'F' is 70 - 55 = 15, 'f' is 102 - 87 = 15. Nothing is
// rejected: 'G' gives 16 and a space -16, so use HexDigitValue where bad digits must be noticed.
int EncodingUtils::GetHexVal(char hex) {
    const int val = static_cast<unsigned char>(hex);
    return val - (val <= 57 ? 48 : (val <= 96 ? 55 : 87));
}
