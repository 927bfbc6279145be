/*
 * Writes numbers as text in two steps that meet in DecimalNumber. ToDecimal picks the conversion
 * for the type held and yields a digit string with a point position; FormatDecimal then rounds and
 * pads those digits as a NumberPattern asks. The pattern comes from ParsePattern, or is filled in
 * directly by ForFormat for the D and F forms. Rounding works on the digit characters, so no
 * binary arithmetic can shift a tie. An empty pattern in ForFormat bypasses both steps.
 */
#include "util/numbers/DecimalText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/compat/Charconv.h"

namespace {

// A number as its decimal digits: value = 0.digits × 10^pointPos, sign apart.
struct DecimalNumber {
    // The digits hold no sign or point: 12.5 is "125" with pointPos 2, and 0.05 is "5" with
    // pointPos -1. When finite is false the digits stay empty, and nan tells NaN from an infinity.
    bool negative = false;
    std::string digits;
    int pointPos = 0;
    bool finite = true;
    bool nan = false;
};

// From the shortest scientific text that reads back as the same value.
template <class F>
DecimalNumber FromFloating(F value) {
    DecimalNumber n;
    if (std::isnan(value)) {
        n.finite = false;
        n.nan = true;
        return n;
    }
    // signbit also catches -0.0, which a comparison with zero would miss; FormatDecimal later
    // drops the sign of a zero.
    n.negative = std::signbit(value);
    if (std::isinf(value)) {
        n.finite = false;
        return n;
    }
    std::array<char, 64> buffer{};
    const auto result = engine::compat::ToChars(buffer.data(), buffer.data() + buffer.size(),
                                                std::abs(value), std::chars_format::scientific);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    // Scientific text has one digit before the point, so dropping the point leaves the bare
    // digits. 0.35 arrives as "3.5e-01" and gives "35".
    const std::size_t e = text.find('e');
    for (char ch : text.substr(0, e)) {
        if (ch != '.') {
            n.digits += ch;
        }
    }
    int exponent = 0;
    const std::string_view expText = text.substr(e + 1);
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is read as part of
    // the number.
    const char* first = expText.data() + (expText.front() == '+' ? 1 : 0);
    std::from_chars(first, expText.data() + expText.size(), exponent);
    // The text has the point after the first digit, while DecimalNumber puts it before, hence one
    // more: exponent -1 gives pointPos 0, so "35" reads as 0.35.
    n.pointPos = exponent + 1;
    return n;
}

DecimalNumber FromInteger(std::int64_t value) {
    DecimalNumber n;
    n.negative = value < 0;
    // Through the unsigned magnitude, so that the smallest int64 has one too.
    const std::uint64_t magnitude =
        n.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    n.digits = std::to_string(magnitude);
    n.pointPos = static_cast<int>(n.digits.size());
    return n;
}

struct NumberPattern {
    std::string prefix;
    std::string suffix;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
};

// Splits a pattern into leading literals, integer placeholders, decimals and a suffix. "+0.###"
// gives prefix "+", minInt 1, minFrac 0 and maxFrac 3. Whatever follows the first placeholder
// group goes into the suffix unread, later placeholders included.
NumberPattern ParsePattern(std::string_view pattern) {
    NumberPattern p;
    std::size_t i = 0;
    const auto isPlaceholder = [](char ch) { return ch == '0' || ch == '#' || ch == '.'; };
    while (i < pattern.size() && !isPlaceholder(pattern[i])) {
        p.prefix += pattern[i++];
    }
    while (i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#')) {
        if (pattern[i++] == '0') {
            ++p.minInt;
        }
    }
    if (i < pattern.size() && pattern[i] == '.') {
        ++i;
        int position = 0;
        while (i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#')) {
            ++position;
            if (pattern[i++] == '0') {
                // The position of the last '0' counts, not the number of zeros: "0.#0" requires
                // two decimals.
                p.minFrac = position;
            }
        }
        p.maxFrac = position;
    }
    p.suffix = std::string(pattern.substr(i));
    return p;
}

// Takes the number by value because padding and rounding change its digits in place. A non-finite
// number ignores the pattern, prefix and suffix included.
std::string FormatDecimal(DecimalNumber n, const NumberPattern& p) {
    if (!n.finite) {
        return n.nan ? "NaN" : (n.negative ? "-Infinity" : "Infinity");
    }
    // At least one digit before the point and every digit up to the last kept decimal.
    while (n.pointPos < 1) {
        // Makes the point fall inside the digit string, which the substr calls below rely on: "5"
        // with pointPos -1 becomes "005" with pointPos 1.
        n.digits.insert(n.digits.begin(), '0');
        ++n.pointPos;
    }
    // Trailing zeros that the scientific form left out: 1200 comes as "12" with pointPos 4 and
    // becomes "1200".
    if (static_cast<int>(n.digits.size()) < n.pointPos) {
        n.digits.append(static_cast<std::size_t>(n.pointPos) - n.digits.size(), '0');
    }
    const std::size_t keep = static_cast<std::size_t>(n.pointPos + p.maxFrac);
    if (keep < n.digits.size()) {
        const bool roundUp = n.digits[keep] >= '5';  // half away from zero
        n.digits.resize(keep);
        if (roundUp) {
            // Carries through the nines. 9.96 under "0.#" keeps "99", which turns to "00"; the
            // carry then runs off the front, so a '1' is inserted and the point moves, giving
            // "100" with pointPos 2, shown as "10".
            std::size_t k = keep;
            while (k > 0 && n.digits[k - 1] == '9') {
                n.digits[--k] = '0';
            }
            if (k == 0) {
                n.digits.insert(n.digits.begin(), '1');
                ++n.pointPos;
            } else {
                ++n.digits[k - 1];
            }
        }
    }
    std::string integer = n.digits.substr(0, static_cast<std::size_t>(n.pointPos));
    std::string fraction = n.digits.substr(static_cast<std::size_t>(n.pointPos));
    // An integer part of zeros only becomes empty, as find_first_not_of then returns npos and min
    // limits it to the size. minInt decides whether a zero returns: 0.5 is ".5" under "#.##" and
    // "0.5" under "0.##".
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (static_cast<int>(integer.size()) < p.minInt) {
        integer.insert(0, static_cast<std::size_t>(p.minInt) - integer.size(), '0');
    }
    if (static_cast<int>(fraction.size()) < p.minFrac) {
        fraction.append(static_cast<std::size_t>(p.minFrac) - fraction.size(), '0');
    }
    while (static_cast<int>(fraction.size()) > p.minFrac && fraction.back() == '0') {
        fraction.pop_back();
    }
    // Tested after rounding, so -0.0004 under "0.###" gives "0" and not "-0".
    const bool zero =
        std::all_of(n.digits.begin(), n.digits.end(), [](char d) { return d == '0'; });
    std::string out = (n.negative && !zero) ? "-" : "";
    out += p.prefix + integer;
    if (!fraction.empty()) {
        out += '.' + fraction;
    }
    return out + p.suffix;
}

DecimalNumber ToDecimal(const DecimalText::Number& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return FromInteger(*i);
    }
    // A float must not be widened first: 0.35f as a double is 0.34999999..., which "0.#" would
    // round to 0.3 instead of 0.4.
    if (const auto* f = std::get_if<float>(&value)) {
        return FromFloating(*f);
    }
    return FromFloating(std::get<double>(value));
}

// The shortest text that reads back as the same number.
template <class F>
std::string ShortestText(F number) {
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number < 0 ? "-Infinity" : "Infinity";
    }
    std::array<char, 64> buffer{};
    const auto result =
        engine::compat::ToChars(buffer.data(), buffer.data() + buffer.size(), number);
    // The written text has no terminating null, so its end pointer sets the length.
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string DecimalText::WithPattern(const Number& value, std::string_view pattern) {
    return FormatDecimal(ToDecimal(value), ParsePattern(pattern));
}

std::string DecimalText::ForFormat(const Number& value, std::string_view pattern) {
    const bool isInteger = std::holds_alternative<std::int64_t>(value);
    if (pattern.empty()) {
        if (isInteger) {
            return std::to_string(std::get<std::int64_t>(value));
        }
        if (const auto* f = std::get_if<float>(&value)) {
            return ShortestText(*f);
        }
        return ShortestText(std::get<double>(value));
    }
    // Standard forms: one letter and an optional precision.
    const bool standard =
        std::isalpha(static_cast<unsigned char>(pattern[0])) && pattern.size() <= 3 &&
        std::all_of(pattern.begin() + 1, pattern.end(),
                    [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; });
    if (standard) {
        int precision = -1;
        if (pattern.size() > 1) {
            std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), precision);
        }
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[0])));
        NumberPattern p;
        // D pads with leading zeros, so 7 under "D3" is "007"; a missing or zero precision still
        // shows one digit. A floating-point number under D falls through to the throw.
        if (kind == 'D' && isInteger) {
            p.minInt = std::max(precision, 1);
        } else if (kind == 'F') {
            p.minInt = 1;
            // Equal minimum and maximum fix the number of decimals, two when none is given: 0.5
            // under "F" is "0.50".
            p.minFrac = p.maxFrac = precision < 0 ? 2 : precision;
        } else {
            throw std::runtime_error("The format of an argument is not supported.");
        }
        return FormatDecimal(ToDecimal(value), p);
    }
    return FormatDecimal(ToDecimal(value), ParsePattern(pattern));
}
