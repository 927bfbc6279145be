/*
 * Converts between UTF-8 bytes and code points. Decoding checks each sequence in full before
 * accepting it, while encoding picks the byte count from the size of the code point.
 */
#include "toolkit/Utf8.h"

namespace toolkit {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each byte yields at most one code point, so this is enough room.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t codepoint = 0;
        // The lowest value that needs this length; C0 80 decodes to 0, below 0x80, and is refused
        // as overlong.
        char32_t smallest = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, codepoint = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, codepoint = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, codepoint = lead & 0x07, smallest = 0x10000;
        }
        bool good = length > 0 && i + length <= text.size();
        for (int k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        // Surrogates and values past 0x10FFFF are not valid code points in UTF-8.
        good = good && codepoint >= smallest && codepoint <= 0x10FFFF &&
               !(codepoint >= 0xD800 && codepoint <= 0xDFFF);
        if (good) {
            out.push_back(codepoint);
            i += length;
        } else {
            out.push_back(U'\uFFFD');
            // Skips only one byte, so E2 41 gives U+FFFD and then 'A'.
            ++i;
        }
    }
    return out;
}

// The lead byte carries the top bits and each later byte six more: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace toolkit
