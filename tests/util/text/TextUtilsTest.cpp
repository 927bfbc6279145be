/*
 * Checks the string helpers: appending, repeating, capitalizing, cutting, joining, splitting and
 * searching. Lengths and positions count characters, not UTF-8 bytes, so many rows use Cyrillic or
 * Latvian letters, for which the two differ. Bad arguments are treated differently: a negative
 * count throws in Multiply and Split, but LimitLength gives empty text and the searches give -1.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "util/UtilsTestFixture.h"

namespace {

using TextUtilsTest = util_test::UtilsTest;

TEST_F(TextUtilsTest, AppendHelpersChain) {
    std::string sb;
    // The inner call returns the string it appended to, which the outer call extends. Empty text
    // still adds its semicolon, hence the two at the end.
    Utils::AppendSemicolon(Utils::AppendLine(sb, "a"), "b");
    Utils::AppendSemicolon(sb, "");
    EXPECT_EQ(sb, "a\nb;;");
}

TEST_F(TextUtilsTest, MultiplyRepeats) {
    EXPECT_EQ(Utils::Multiply("ab", 3), "ababab");
    EXPECT_EQ(Utils::Multiply("ab", 0), "");
    EXPECT_EQ(Utils::Multiply("", 5), "");
    EXPECT_THROW(Utils::Multiply("ab", -1), std::invalid_argument);
}

TEST_F(TextUtilsTest, GetCapitalizedUpperCasesTheFirstLetterOfEachLanguage) {
    // The sharp s stays as it is, as its usual capital form is two letters. A first byte that is
    // not valid UTF-8 is passed through. That literal is split because a, b and c are hexadecimal
    // digits and would otherwise join the \xff escape.
    const std::pair<const char*, const char*> cases[] = {{"abc", "Abc"},
                                                         {"", ""},
                                                         {"Abc", "Abc"},
                                                         {"1abc", "1abc"},
                                                         {"ābols", "Ābols"},
                                                         {"čau", "Čau"},
                                                         {"ēst", "Ēst"},
                                                         {"ģimene", "Ģimene"},
                                                         {"īss", "Īss"},
                                                         {"ķēde", "Ķēde"},
                                                         {"ļoti", "Ļoti"},
                                                         {"ņem", "Ņem"},
                                                         {"šis", "Šis"},
                                                         {"ūdens", "Ūdens"},
                                                         {"žurka", "Žurka"},
                                                         {"ёлка", "Ёлка"},
                                                         {"яблоко", "Яблоко"},
                                                         {"абв", "Абв"},
                                                         {"élan", "Élan"},
                                                         {"ß", "ß"},
                                                         {"\xff"
                                                          "abc",
                                                          "\xff"
                                                          "abc"}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Utils::GetCapitalized(std::string_view(input)), expected) << input;
    }
    const std::string word = "ūdens";
    EXPECT_EQ(Utils::GetCapitalized(&word), std::optional<std::string>("Ūdens"));
    // Null stays distinct from empty text: it gives no value, where an empty string gives an empty
    // string.
    EXPECT_EQ(Utils::GetCapitalized(static_cast<const std::string*>(nullptr)), std::nullopt);
}

TEST_F(TextUtilsTest, LimitLengthCountsCharactersNotBytes) {
    struct Case {
        const char* input;
        int max;
        const char* expected;
    };
    // A limit of zero or below empties the string. In the Cyrillic row two characters are four
    // bytes, and a cut by bytes would keep just one letter. In the last row the incomplete
    // sequence E2 82 counts as one character and is kept whole.
    const Case cases[] = {{"hello", 3, "hel"},
                          {"hello", 5, "hello"},
                          {"hi", 5, "hi"},
                          {"ёжик", 2, "ёж"},
                          {"hello", 0, ""},
                          {"hello", -1, ""},
                          {"\xE2\x82"
                           "ab",
                           1, "\xE2\x82"}};  // a cut-off character is one
    for (const Case& c : cases) {
        // The function shortens its argument in place, so each row works on a copy.
        std::string s = c.input;
        Utils::LimitLength(s, c.max);
        EXPECT_EQ(s, c.expected) << c.input << " / " << c.max;
    }
}

TEST_F(TextUtilsTest, JoinPathAndSplit) {
    EXPECT_EQ(Utils::JoinPath({"Latvian", "WhatIf"}), "Latvian/WhatIf");
    EXPECT_EQ(Utils::JoinPath({}), "");

    using Pieces = std::vector<std::string>;
    // Empty pieces are kept, so n separators give n + 1 pieces, and empty text gives one empty
    // piece.
    EXPECT_EQ(Utils::Split("a,b,,c", ','), (Pieces{"a", "b", "", "c"}));
    EXPECT_EQ(Utils::Split(",", ','), (Pieces{"", ""}));
    EXPECT_EQ(Utils::Split("", ','), (Pieces{""}));
    // With a limit, the last piece takes the rest unsplit: 2 cuts at the first comma only, and 1
    // does not cut at all. A limit of 0 gives no pieces.
    EXPECT_EQ(Utils::Split("a,b,,c", ',', 2), (Pieces{"a", "b,,c"}));
    EXPECT_EQ(Utils::Split("a,b,,c", ',', 1), (Pieces{"a,b,,c"}));
    EXPECT_EQ(Utils::Split("a,b,,c", ',', 10), (Pieces{"a", "b", "", "c"}));
    EXPECT_EQ(Utils::Split("a,b", ',', 0), Pieces{});
    EXPECT_THROW(Utils::Split("a,b", ',', -1), std::invalid_argument);
}

TEST_F(TextUtilsTest, IndexOfAnySearchesCharactersFromTheStart) {
    // The second argument is a set of characters, not a word: the o at 4 comes before the w at 6.
    EXPECT_EQ(Utils::IndexOfAny("hello world", "wo"), 4);
    EXPECT_EQ(Utils::IndexOfAny("hello world", "wo", 5), 6);
    EXPECT_EQ(Utils::IndexOfAny("hello world", "xyz"), -1);
    // A start at the end, beyond it or below zero finds nothing and does not throw.
    EXPECT_EQ(Utils::IndexOfAny("hello", "o", 5), -1);
    EXPECT_EQ(Utils::IndexOfAny("hello", "o", 6), -1);
    EXPECT_EQ(Utils::IndexOfAny("hello", "o", -1), -1);
    // Here the dash is character 2 but byte 4, so a search by bytes would start and answer
    // elsewhere.
    EXPECT_EQ(Utils::IndexOfAny("ёж-ёж", "-ж", 2), 2);
    EXPECT_EQ(Utils::IndexOfAny("ёж-ёж", "ж", 2), 4);

    EXPECT_EQ(Utils::LastIndexOfAny("hello world", "o"), 7);
    // The search runs backwards from the start, which is included: from 6 it finds the o at 4,
    // from 4 it finds the same one, and from 3 none.
    EXPECT_EQ(Utils::LastIndexOfAny("hello world", "o", 6), 4);
    EXPECT_EQ(Utils::LastIndexOfAny("hello world", "o", 4), 4);
    EXPECT_EQ(Utils::LastIndexOfAny("hello world", "o", 3), -1);
    // A start past the last character is not pulled back to it, so the h at 0 is not found.
    EXPECT_EQ(Utils::LastIndexOfAny("hello", "h", 5), -1);
    EXPECT_EQ(Utils::LastIndexOfAny("", "h"), -1);
    EXPECT_EQ(Utils::LastIndexOfAny("ёж-ёж", "ё"), 3);
}

}  // namespace
