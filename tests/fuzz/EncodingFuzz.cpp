// Base64, hex and "\u" escapes over any text: what decodes encodes back to the same text, and
// bytes survive a round trip through either encoding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Utf8.h"
#include "util/encoding/EncodingUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const std::span<const std::uint8_t> bytes(data, size);

    try {
        const std::vector<std::uint8_t> decoded = EncodingUtils::FromBase64String(text);
        if (EncodingUtils::FromBase64String(EncodingUtils::ToBase64String(decoded)) != decoded) {
            fuzz::Fail("Base64 does not round-trip what it decoded");
        }
    } catch (const std::invalid_argument&) {
    }
    if (EncodingUtils::FromBase64String(EncodingUtils::ToBase64String(bytes)) !=
        std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {
        fuzz::Fail("Base64 does not round-trip the bytes");
    }

    try {
        EncodingUtils::HexToByteArray(text);
    } catch (const std::invalid_argument&) {
    }
    if (EncodingUtils::HexToByteArray(EncodingUtils::ByteArrayToHexString(bytes)) !=
        std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {
        fuzz::Fail("hex does not round-trip the bytes");
    }

    // Text read as UTF-8 (each bad sequence one U+FFFD) comes back from its escapes as it was,
    // when it had no escapes of its own.
    const std::string valid = EncodingUtils::GetString(bytes);
    if (engine::EncodeUtf8(engine::DecodeUtf8(valid)) != valid) {
        fuzz::Fail("GetString gave text that is not UTF-8");
    }
    const std::string escaped = EncodingUtils::EncodeNonAsciiCharacters(valid);
    if (valid.find('\\') == std::string::npos &&
        EncodingUtils::DecodeEncodedNonAsciiCharacters(escaped) != valid) {
        fuzz::Fail("escapes do not round-trip the text");
    }
    EncodingUtils::DecodeEncodedNonAsciiCharacters(text);
    EncodingUtils::UTF8GetBytes(text);
    return 0;
}
