#include "util/Utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "util/UtilsTestFixture.h"

namespace {

using EncodingUtilsTest = util_test::UtilsTest;

TEST_F(EncodingUtilsTest, EncodeEscapesEveryNonAsciiUtf16Unit) {
    // The emoji is U+1F600, beyond 16 bits, so it becomes two escapes: 0x1F600 - 0x10000 = 0xF600,
    // whose upper ten bits give d83d and lower ten bits de00.
    EXPECT_EQ(Utils::EncodeNonAsciiCharacters("aē€😀 z"), "a\\u0113\\u20ac\\ud83d\\ude00 z");
    EXPECT_EQ(Utils::EncodeNonAsciiCharacters("\u0080\u00ff"), "\\u0080\\u00ff");
    // The byte 0xFF can't occur in UTF-8 and is escaped as the replacement character.
    EXPECT_EQ(Utils::EncodeNonAsciiCharacters("a\xff"), "a\\ufffd");
    EXPECT_EQ(Utils::EncodeNonAsciiCharacters(""), "");
}

TEST_F(EncodingUtilsTest, DecodeReplacesHexEscapesAndLeavesTheRest) {
    // Surrogate escapes are decoded only as a high and low pair; a lone one stays as written while
    // its neighbours are still decoded. In the row with two backslashes the first is kept as text
    // and the second starts the escape, so a backslash does not protect the one after it.
    const std::pair<const char*, const char*> cases[] = {
        {"a\\u0113\\u20ac\\ud83d\\ude00 z", "aē€😀 z"},
        {"\\u00C9\\u00e9", "Éé"},
        {"\\u0041BC", "ABC"},
        {"\\uZZZZ", "\\uZZZZ"},          // not hexadecimal
        {"\\u12", "\\u12"},              // too short
        {"\\ud83dx", "\\ud83dx"},        // high surrogate alone
        {"\\ude00\\u0041", "\\ude00A"},  // low surrogate alone
        {"\\ud83d\\u0041", "\\ud83dA"},  // high surrogate without its partner
        {"\\\\u00e9", "\\é"},
        {"\\U00e9", "\\U00e9"},
        {"", ""}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters(std::string_view(input)), expected)
            << input;
    }
    // The cast picks the pointer overload, where null counts as empty text.
    EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters(static_cast<const std::string*>(nullptr)), "");
}

TEST_F(EncodingUtilsTest, DecodeUndoesEncode) {
    for (const char* s : {"", "plain ascii", "Ūdens un ēdiens", "Привет, ёж!", "😀👍 mixed ∑",
                          "back\\slash", "\t\n{0}"}) {
        EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters(Utils::EncodeNonAsciiCharacters(s)), s);
    }
}

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return Utils::UTF8GetBytes(s);
}

TEST_F(EncodingUtilsTest, Base64MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Utils::ToBase64String(Bytes(plain)), encoded);
        EXPECT_EQ(Utils::FromBase64String(encoded), Bytes(plain)) << encoded;
    }
    // These bytes reach the slash of the alphabet: 00 fb ff splits into the six-bit values 0, 15,
    // 47 and 63, which are A, P, v and /.
    const std::vector<std::uint8_t> binary = {0x00, 0xfb, 0xff, 0x3e, 0x80};
    EXPECT_EQ(Utils::ToBase64String(binary), "APv/PoA=");
    EXPECT_EQ(Utils::FromBase64String("APv/PoA="), binary);
    // Line breaks inside the text are skipped.
    EXPECT_EQ(Utils::FromBase64String("Zm9v\r\nYmFy"), Bytes("foobar"));
    // In order: a length that is no multiple of four, a foreign character, three padding signs,
    // padding in front, data after padding, and three padding signs in a later group.
    for (const char* bad : {"Zm9", "Zm$v", "Z===", "=Zm9", "Zg=a", "Zm9vY==="}) {
        EXPECT_THROW(Utils::FromBase64String(bad), std::invalid_argument) << bad;
    }
}

TEST_F(EncodingUtilsTest, Utf8BytesAndBack) {
    EXPECT_EQ(Utils::UTF8GetBytes("ē"), (std::vector<std::uint8_t>{0xC4, 0x93}));
    EXPECT_EQ(Utils::UTF8GetBytes(u"aē\U0001F600"), Bytes("aē😀"));
    // A high surrogate without its partner becomes U+FFFD, and the x after it is kept.
    EXPECT_EQ(Utils::UTF8GetBytes(std::u16string(1, u'\xD83D') + u"x"), Bytes("\uFFFDx"));
    EXPECT_EQ(Utils::GetString(Bytes("Привет ёж 😀")), "Привет ёж 😀");
    // 0xFF gives one replacement, the cut-off sequence E2 82 gives one for both bytes, and C0 AF
    // gives two, as C0 can't start a sequence.
    const std::vector<std::uint8_t> broken = {'a', 0xFF, 0xE2, 0x82, 'b', 0xC0, 0xAF};
    EXPECT_EQ(Utils::GetString(broken), "a\uFFFD\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(Utils::GetString({}), "");
}

TEST_F(EncodingUtilsTest, HexBothWays) {
    const std::vector<std::uint8_t> bytes = {0x00, 0x0f, 0xa5, 0xff, 0x10};
    EXPECT_EQ(Utils::ByteArrayToHexString(bytes), "000fa5ff10");
    EXPECT_EQ(Utils::HexToByteArray("000FA5ff10"), bytes);
    EXPECT_EQ(Utils::HexToByteArray(""), std::vector<std::uint8_t>{});
    try {
        Utils::HexToByteArray("abc");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The binary key cannot have an odd number of digits");
    }
    // Characters that are no digits are not rejected: they give what the arithmetic gives.
    EXPECT_EQ(Utils::HexToByteArray("G0"), (std::vector<std::uint8_t>{0x00}));

    // The letter G is 71 and 71 - 55 = 16; the exclamation mark is 33 and 33 - 48 = -15. As a high
    // digit, 16 becomes 16 * 16 = 256, whose low byte is the 0x00 expected above.
    const std::pair<char, int> digits[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'F', 15},
                                           {'a', 10}, {'f', 15}, {'G', 16}, {'!', -15}};
    for (const auto& [ch, value] : digits) {
        EXPECT_EQ(Utils::GetHexVal(ch), value) << ch;
    }
}

}  // namespace
