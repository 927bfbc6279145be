/*
 * Pins down how UTF-8 text is decoded, counted, cleaned, measured and encoded when some of it is
 * malformed. One table of byte strings runs through the whole-text functions and the one-character
 * decoder, so that they must agree on where each character or error ends. The other tests cover
 * views cut inside a character, prefix lengths in bytes, and code points that have no encoding.
 */
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using engine::CountUtf8;
using engine::DecodeUtf8;
using engine::EncodeUtf8;

constexpr char32_t R = engine::kReplacementCharacter;

TEST(Utf8Test, EachMaximalInvalidSubsequenceIsOneReplacement) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::u32string chars;
    };
    // A replacement covers the longest run that could still begin a character. E2 82 before "a" is
    // such a run, so it gives one; in E0 80 AF the 80 may not follow E0, so all three bytes fail
    // separately.
    const Case cases[] = {
        {"empty", "", U""},
        {"ascii", "Az~\x7F", U"Az~\x7F"},
        {"two bytes, lowest and highest", "\xC2\x80\xDF\xBF", U"\u0080\u07FF"},
        {"three bytes, lowest and highest", "\xE0\xA0\x80\xEF\xBF\xBF", U"\u0800\uFFFF"},
        {"three bytes around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
        {"four bytes, lowest and highest", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         U"\U00010000\U0010FFFF"},
        {"mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"aé€😀"},
        {"lone continuation bytes",
         "\x80"
         "a\xBF\xBF",
         {R, U'a', R, R}},
        {"truncated before ascii",
         "\xE2\x82"
         "ab",
         {R, U'a', U'b'}},
        {"truncated four-byte before ascii", "\xF0\x9F\x98x", {R, U'x'}},
        {"truncated by a new lead", "\xC3\xC3\xA9", {R, U'é'}},
        {"truncated at the end, two bytes", "a\xC3", {U'a', R}},
        {"truncated at the end, three bytes", "\xE2\x82", {R}},
        {"truncated at the end, four bytes", "\xF0\x9F\x98", {R}},
        {"overlong two bytes", "\xC0\xAF\xC1\xBF", {R, R, R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", {R, R, R, R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"leads that never start a character", "\xF5\x80\xFE\xFF", {R, R, R, R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.chars);
        EXPECT_EQ(engine::CountUtf8(c.bytes), c.chars.size());
        // Valid characters keep their bytes and each replacement is U+FFFD's, so the cleaned
        // text is what the decoded characters encode to.
        EXPECT_EQ(engine::SanitizeUtf8(c.bytes), engine::EncodeUtf8(c.chars));
        // Walks the text one character at a time. The lengths must add up to the whole size, so no
        // byte is skipped or taken twice, and a length of at least one keeps the walk moving.
        std::size_t bytes = 0;
        for (std::size_t at = 0; at < c.bytes.size();
             at += engine::DecodeUtf8At(c.bytes, at).length) {
            const engine::Utf8Char one = engine::DecodeUtf8At(c.bytes, at);
            EXPECT_GE(one.length, 1u);
            EXPECT_LE(one.length, 4u);
            // This equivalence holds because no case spells out U+FFFD in its bytes: as a
            // well-formed character it would equal R without being an error.
            EXPECT_EQ(one.valid, one.codePoint != R);
            bytes += one.length;
        }
        EXPECT_EQ(bytes, c.bytes.size());
    }
}

TEST(Utf8Test, NothingReadsPastTheEndOfTheText) {
    // The byte after each view would complete its character: reading it would show as a
    // valid character instead of U+FFFD.
    const std::string euro = "\xE2\x82\xAC";
    const std::string_view cut = std::string_view(euro).substr(0, 2);
    EXPECT_EQ(engine::DecodeUtf8(cut), std::u32string(1, R));
    EXPECT_EQ(engine::DecodeUtf8At(cut, 0).length, 2u);
    EXPECT_EQ(engine::CountUtf8(cut), 1u);
    // Five characters are asked for, but the answer stops at the view's two bytes.
    EXPECT_EQ(engine::Utf8PrefixLength(cut, 5), 2u);
    EXPECT_EQ(engine::SanitizeUtf8(cut), "\uFFFD");
    const std::string emoji = "\xF0\x9F\x98\x80";
    EXPECT_EQ(engine::DecodeUtf8(std::string_view(emoji).substr(0, 1)), std::u32string(1, R));
}

TEST(Utf8Test, PrefixLengthCountsCharacters) {
    const std::string_view text =
        "\xE2\x82"
        "a\xC3\xA9";
    // The characters end at bytes 2, 3 and 5: the broken E2 82 counts as one, then "a", then the
    // two-byte é. Asking for more than there are gives the whole length.
    EXPECT_EQ(engine::Utf8PrefixLength(text, 0), 0u);
    EXPECT_EQ(engine::Utf8PrefixLength(text, 1), 2u);
    EXPECT_EQ(engine::Utf8PrefixLength(text, 2), 3u);
    EXPECT_EQ(engine::Utf8PrefixLength(text, 3), 5u);
    EXPECT_EQ(engine::Utf8PrefixLength(text, 99), 5u);
}

TEST(Utf8Test, EncodingWritesOnlyWhatUtf8CanCarry) {
    // Both ends of each encoded length, and the neighbours of the surrogate range.
    const std::u32string valid = U"a\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF";
    EXPECT_EQ(engine::DecodeUtf8(engine::EncodeUtf8(valid)), valid);
    // Built from numbers because a string literal may not name surrogates. Each of the three bad
    // values, 0x110000 being one past the last code point, becomes its own U+FFFD and leaves the
    // "a" alone.
    EXPECT_EQ(engine::EncodeUtf8(std::u32string{0xD800, U'a', 0xDFFF, 0x110000}),
              "\uFFFD"
              "a"
              "\uFFFD"
              "\uFFFD");
}

}  // namespace
