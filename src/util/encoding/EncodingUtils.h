// EncodingUtils: text to and from escapes and bytes: "\u" escapes, Base64, UTF-8 bytes, hex.
// Invalid UTF-8 is read as toolkit/Utf8 reads it: each ill-formed sequence is one U+FFFD.
//
// Throws std::invalid_argument from FromBase64String and HexToByteArray, with the texts given
// beside them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class EncodingUtils {
public:
    EncodingUtils() = delete;

    // Each character from U+0080 on becomes "\u" and four lower-case hex digits; characters
    // past U+FFFF become their two UTF-16 surrogates, each escaped.
    static std::string EncodeNonAsciiCharacters(std::string_view value);
    // Replaces each "\u" followed by four letters or digits with the character of that hex
    // code; an escaped surrogate pair becomes one character. A group that is not hexadecimal
    // ("\uZZZZ") and a surrogate without its partner are left as they stand. nullptr gives "".
    static std::string DecodeEncodedNonAsciiCharacters(std::string_view value);
    static std::string DecodeEncodedNonAsciiCharacters(const std::string* value);

    static std::string ToBase64String(std::span<const std::uint8_t> getBytes);
    // Whitespace is skipped; anything else that is not Base64 throws
    // std::invalid_argument("The input is not a valid Base-64 string").
    static std::vector<std::uint8_t> FromBase64String(std::string_view encrypted);
    static std::vector<std::uint8_t> UTF8GetBytes(std::string_view text);
    // From UTF-16 code units; a surrogate without its partner becomes U+FFFD.
    static std::vector<std::uint8_t> UTF8GetBytes(std::u16string_view text);
    // The bytes read as UTF-8, each invalid sequence replaced by U+FFFD.
    static std::string GetString(std::span<const std::uint8_t> responseBytes);
    static std::string ByteArrayToHexString(std::span<const std::uint8_t> bytes);
    // Two characters (bytes of the text) per byte, high nibble first, each read by GetHexVal.
    // Throws std::invalid_argument("The binary key cannot have an odd number of digits").
    static std::vector<std::uint8_t> HexToByteArray(std::string_view hex);
    // 0-9, A-F, a-f give 0 to 15; other characters give what the arithmetic gives.
    static int GetHexVal(char hex);
    // The same, strictly: -1 for a character that is no hexadecimal digit.
    static int HexDigitValue(char hex);
};
