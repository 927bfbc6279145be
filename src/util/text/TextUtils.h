// TextUtils: operations on UTF-8 text. Those that count or change characters (GetCapitalized,
// LimitLength, IndexOfAny, LastIndexOfAny) work on code points as toolkit/Utf8 reads them, so
// an ill-formed sequence counts as one character, as it does in a label; GetCapitalized and
// LimitLength keep its bytes as they are.
//
// Throws std::invalid_argument from Multiply and Split, with the text given beside each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TextUtils {
public:
    TextUtils() = delete;

    // `source` repeated; throws std::invalid_argument("The multiplier must not be negative").
    static std::string Multiply(std::string_view source, int multiplier);
    // The first character upper-cased (ASCII, Latin-1, Latin Extended-A, Cyrillic; other
    // characters stay as they are). The pointer form answers nullopt for nullptr.
    static std::string GetCapitalized(std::string_view s);
    static std::optional<std::string> GetCapitalized(const std::string* s);
    // Cuts `s` to its first `max` characters when it is longer; a negative `max` empties it.
    static void LimitLength(std::string& s, int max);
    // The parts joined with '/'.
    static std::string JoinPath(const std::vector<std::string>& path);
    // Splits at every `c`, keeping empty pieces. With `count`: at most `count` pieces, the last
    // holding the rest (0 gives none); a negative count throws std::invalid_argument("Count
    // cannot be less than zero").
    static std::vector<std::string> Split(std::string_view srcValue, char c);
    static std::vector<std::string> Split(std::string_view srcValue, char c, int count);
    // Index (in characters) of the first / last character of `str` that is one of the
    // characters of `c`, searching from `startIndex` forward / backward; -1 when there is none
    // or `startIndex` lies outside the text.
    static int IndexOfAny(std::string_view str, std::string_view c, int startIndex = 0);
    static int LastIndexOfAny(std::string_view str, std::string_view c, int startIndex);
    static int LastIndexOfAny(std::string_view str, std::string_view c);

    static std::string& AppendLine(std::string& sb, std::string_view s);
    static std::string& AppendSemicolon(std::string& sb, std::string_view str);
};
