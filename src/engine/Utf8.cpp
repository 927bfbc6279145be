/*
 * Converts between UTF-8 bytes and code points and copes with malformed input. Counting, prefix,
 * decoding and sanitising all step through the text with DecodeUtf8At, so they agree on where a
 * character ends and how many replacements a bad stretch yields. Its length is at least 1 even on
 * an error, which is what makes those loops end. Encoding goes through AppendUtf8.
 */
#include "engine/Utf8.h"

namespace engine {

Utf8Char DecodeUtf8At(std::string_view text, std::size_t at) {
    // `at` must lie inside the text; there is no check for the end here.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    // The lead byte says how many continuation bytes follow and, for the second byte only, a
    // narrower range that shuts out overlong forms, surrogates and values past U+10FFFF.
    std::size_t needed = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) {
            // E0 80 would begin a value under 0x800, which belongs in two bytes; the first proper
            // one is E0 A0.
            low = 0xA0;
        } else if (lead == 0xED) {
            // ED A0 would begin U+D800, the first surrogate.
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            // F4 8F BF BF is U+10FFFF, the last code point.
            high = 0x8F;
        }
    } else {
        // A stray continuation byte, C0, C1 or anything from F5 up cannot lead; skip just that
        // byte.
        return {kReplacementCharacter, 1, false};
    }
    std::size_t length = 1;
    for (std::size_t k = 0; k < needed; ++k, ++length) {
        if (at + length >= text.size()) {
            return {kReplacementCharacter, length, false};
        }
        const auto next = static_cast<unsigned char>(text[at + length]);
        if (next < low || next > high) {
            // The offending byte is not counted, because it may start a character: E2 82 41 gives
            // one replacement of length 2, then "A".
            return {kReplacementCharacter, length, false};
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
        // The narrowed range was for the second byte; later ones may be any continuation byte.
        low = 0x80;
        high = 0xBF;
    }
    return {codePoint, length, true};
}

std::size_t CountUtf8(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += DecodeUtf8At(text, at).length) {
        ++count;
    }
    return count;
}

// Gives a byte offset that does not split a character: for C3 A9 61 a count of 1 returns 2. A
// count beyond the end returns the full size.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) {
        at += DecodeUtf8At(text, at).length;
    }
    return at;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Enough in every case, as each code point uses up at least one byte.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, at);
        out.push_back(c.codePoint);
        at += c.length;
    }
    return out;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, at);
        if (c.valid) {
            out.append(text.substr(at, c.length));
        } else {
            AppendUtf8(out, kReplacementCharacter);
        }
        at += c.length;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past U+10FFFF have no UTF-8 form, so the output stays well formed
    // whatever is passed.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = kReplacementCharacter;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // The top bits go into the lead byte and six into each that follows: U+20AC becomes E2 82
        // AC.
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
    // A lower bound: text beyond ASCII needs more and lets the string grow.
    out.reserve(text.size());
    for (char32_t c : text) {
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace engine
