/*
 * Display helpers that mostly choose a pattern and leave the digits to DecimalText, plus Roman
 * numerals and a saturating conversion to int.
 */
#include "util/numbers/NumberUtils.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "util/numbers/DecimalText.h"

float NumberUtils::RoundForUI(float f) {
    const float tenths = f * 10.0f;
    return std::nearbyint(tenths) / 10.0f;
}

std::string NumberUtils::NormSigned(float value) {
    if (value > Epsilon) {
        return DecimalText::WithPattern(value, "+0.###");
    }
    if (value < -Epsilon) {
        // No sign in this pattern, since DecimalText puts the minus in front itself.
        return DecimalText::WithPattern(value, "0.###");
    }
    return "0";
}

std::string NumberUtils::ToMb(std::int64_t bytes) {
    const double mb = static_cast<double>(bytes) / 1024.0 / 1024.0;
    return FormatNumber(mb, mb >= 10 ? "0" : "0.#");
}

std::string NumberUtils::ToRoman(int number) {
    if (number >= 4000 || number < 0) {
        throw std::out_of_range("insert value betwheen 1 and 3999");
    }
    // Must stay in descending order with the subtractive pairs included, because the loop takes
    // the largest step that fits: 4 meets "IV" before "I".
    static constexpr std::pair<int, std::string_view> kSteps[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    for (const auto& [value, symbol] : kSteps) {
        while (number >= value) {
            out += symbol;
            number -= value;
        }
    }
    return out;
}

std::string NumberUtils::FormatNumber(double value, std::string_view pattern) {
    return DecimalText::WithPattern(value, pattern);
}

int NumberUtils::ToIntSaturated(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Converting a double outside the int range is undefined, so both ends are caught first. The
    // limits lie one past the range, as 2147483647.9 still truncates to a valid int.
    if (value >= 2147483648.0) {
        return std::numeric_limits<int>::max();
    }
    if (value <= -2147483649.0) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}
