// Utf8: the app's one reader of UTF-8 text. Labels, the text utilities, the table downloader
// and the formatter all count, cut and decode text through it, so they agree on what a
// "character" is, also in broken text.
//
// Broken text: each maximal invalid subsequence becomes one U+FFFD. A sequence is read from
// its lead byte on; the first byte that cannot continue it ends it, and the bytes read until
// then (at least one) are one replacement; the byte that stopped it starts the next character.
//   - A byte that never starts a character (a lone continuation byte 80..BF, C0, C1, F5..FF)
//     is one replacement.
//   - A truncated character ("\xE2\x82" followed by 'a' or by the end) is one replacement:
//     "\xE2\x82ab" is three characters, U+FFFD, 'a', 'b'.
//   - An overlong form (E0 80..9F, F0 80..8F), a surrogate (ED A0..BF) and anything above
//     U+10FFFF (F4 90..BF) fail at their second byte: the lead is one replacement and each
//     continuation byte after it one more ("\xC0\xAF" and "\xED\xA0\x80" are two and three).
// No function here reads a byte past the end of the text it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// One character read from UTF-8 text.
struct Utf8Char {
    char32_t codePoint;  // U+FFFD for an invalid subsequence
    std::size_t length;  // bytes it takes, 1 to 4
    bool valid;          // false for an invalid subsequence (its bytes are not U+FFFD's)
};

// The character that starts at text[at]; `at` must lie inside the text.
Utf8Char DecodeUtf8At(std::string_view text, std::size_t at);

// How many characters the text has.
std::size_t CountUtf8(std::string_view text);
// How many bytes the first `count` characters take (the whole text when it has fewer).
std::size_t Utf8PrefixLength(std::string_view text, std::size_t count);

std::u32string DecodeUtf8(std::string_view text);
// The text with each invalid subsequence replaced by the bytes of U+FFFD; valid text comes
// back as it was.
std::string SanitizeUtf8(std::string_view text);

// Writes one code point; a surrogate or a value above U+10FFFF, which UTF-8 cannot carry,
// is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codepoint);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
