// DecimalText: the number texts that NumberUtils and composite formatting (FormatUtils) share.
// A floating-point number is written from its shortest decimal form, the fewest digits that
// read back as the same float or double, so a pattern rounds what the number shows (0.35f
// with "0.#" gives "0.4"), not its binary value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

class DecimalText {
public:
    DecimalText() = delete;

    using Number = std::variant<std::int64_t, double, float>;

    // `value` under a custom pattern (see NumberUtils::FormatNumber).
    static std::string WithPattern(const Number& value, std::string_view pattern);
    // `value` as composite formatting shows it: an empty pattern gives the shortest text that
    // reads back as the same number ("0.1", "-1.5", "NaN", "-Infinity"), a letter with at most
    // two digits a standard form ("D3" for integers, "F1"), anything else a custom pattern.
    // Throws std::runtime_error("The format of an argument is not supported.") for another
    // standard form.
    static std::string ForFormat(const Number& value, std::string_view pattern);
};
