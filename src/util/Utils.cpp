/*
 * Implements a set of static helpers for time, numbers, text, encodings, launch arguments, input
 * and platform state. Patterned numbers share one path: a value becomes a DecimalNumber, its
 * pattern a NumberPattern, and FormatDecimal rounds and joins the two. Text is UTF-8, decoded to
 * code points wherever positions or lengths are counted in characters. Two pieces of state outlive
 * a call: the launch arguments, parsed on first use and dropped by the static reset, and the
 * random engine that seeding and drawing share. Bad arguments mostly raise standard exceptions,
 * while the file copy and the index check report through the log.
 */
#include "util/Utils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/ResetRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "toolkit/TextFormat.h"
#include "toolkit/Utf8.h"

namespace {

constexpr std::string_view kContext = "Utils";
constexpr char32_t kReplacement = toolkit::kReplacementCharacter;
// Format throws this text for every failure other than a missing argument.
constexpr const char* kFormatError = "Input string was not in a correct format.";
constexpr const char* kFormatIndexError =
    "Index (zero based) must be greater than or equal to zero and less than the size of the "
    "argument list.";

// The launch-address arguments, read on first use and kept until the static reset.
std::optional<std::map<std::string, std::string>> webArguments;

// The reset destroys the map, so a reference obtained from GetWebArguments must not be kept across
// it. The next call parses the address again.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "Utils",
                                 [] { webArguments.reset(); });

// ---- UTF-8 -------------------------------------------------------------------------------

using toolkit::AppendUtf8;
using toolkit::DecodeUtf8;
using toolkit::DecodeUtf8At;

bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Upper case of the letters that the app's languages write; others map to themselves.
char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if (c == 0xB5) {
        return 0x39C;  // micro sign
    }
    // Lower case lies 0x20 above upper case here, as with 0xE9 to 0xC9. 0xF7 is the division sign,
    // which has no case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    // The upper case of this letter lies outside Latin-1, so the fixed distance does not work for
    // it.
    if (c == 0xFF) {
        return 0x178;
    }
    // Must come before the range test below, which would take 0x131 for an odd lower-case letter
    // and return 0x130.
    if (c == 0x131) {
        return U'I';  // dotless i
    }
    // In these two ranges upper case is even and lower case is the odd code after it, so 0x101
    // gives 0x100. The ranges stop short of 0x138 and 0x149, which have no partner in this scheme.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        return (c & 1) ? c - 1 : c;
    }
    // Here the parity is the other way round: upper case is odd, so 0x13A gives 0x139 while 0x139
    // stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return (c & 1) ? c : c - 1;
    }
    if (c == 0x17F) {
        return U'S';  // long s
    }
    // The basic Cyrillic letters: 0x430 gives 0x410.
    if (c >= 0x430 && c <= 0x44F) {
        return c - 0x20;
    }
    // The Cyrillic extensions sit 0x50 above their capitals: 0x451 gives 0x401.
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    return c;
}

// ---- Numbers -----------------------------------------------------------------------------

// A number as its decimal digits: value = 0.digits × 10^pointPos, sign apart.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    // May be zero or negative for small values: 12.5 is "125" with 2, and 0.05 is "5" with -1.
    int pointPos = 0;
    // When false, digits and pointPos carry no value, and FormatDecimal writes a name instead.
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
    // signbit also reports negative zero; FormatDecimal later drops the sign of a result whose
    // digits are zeros.
    n.negative = std::signbit(value);
    if (std::isinf(value)) {
        n.finite = false;
        return n;
    }
    std::array<char, 64> buffer{};
    // The call keeps the type F, so the float 0.1f yields "1e-01" and not the longer digits it
    // would show once widened to double. The sign is already stored, hence the absolute value.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value),
                                      std::chars_format::scientific);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    // Splits the text at the exponent: 12.5 is written "1.25e+01", which gives the digits "125"
    // and the exponent 1.
    const std::size_t e = text.find('e');
    for (char ch : text.substr(0, e)) {
        if (ch != '.') {
            n.digits += ch;
        }
    }
    int exponent = 0;
    const std::string_view expText = text.substr(e + 1);
    // from_chars accepts a minus but not a plus, so a leading plus is stepped over.
    const char* first = expText.data() + (expText.front() == '+' ? 1 : 0);
    std::from_chars(first, expText.data() + expText.size(), exponent);
    // Scientific form has one digit before the point, whereas DecimalNumber has none, hence the
    // one more.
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
    // With the point after the last digit there is no fraction. Zero becomes "0" with pointPos 1.
    n.pointPos = static_cast<int>(n.digits.size());
    return n;
}

// A parsed custom pattern: literal text around the number, the least number of integer digits, and
// the least and greatest number of decimals.
struct NumberPattern {
    std::string prefix;
    std::string suffix;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
};

// Reads the pattern from left to right as prefix, integer part, optional decimals and suffix.
// "+0.###" gives the prefix "+", minInt 1, minFrac 0 and maxFrac 3. There is no grouping or
// escaping: after the placeholders, the rest is literal suffix.
NumberPattern ParsePattern(std::string_view pattern) {
    NumberPattern p;
    std::size_t i = 0;
    const auto isPlaceholder = [](char ch) { return ch == '0' || ch == '#' || ch == '.'; };
    while (i < pattern.size() && !isPlaceholder(pattern[i])) {
        p.prefix += pattern[i++];
    }
    while (i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#')) {
        // A '#' before the point is consumed without effect, since integer digits are not cut to
        // fit the pattern.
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
                // Holds the position of the last '0', so a '#' before it becomes mandatory too:
                // "0.#0" needs two decimals.
                p.minFrac = position;
            }
        }
        p.maxFrac = position;
    }
    p.suffix = std::string(pattern.substr(i));
    return p;
}

// Takes the number by value because padding and rounding rewrite its digits. After the padding,
// pointPos is at least 1 and no larger than the digit count, which the two substr calls rely on.
std::string FormatDecimal(DecimalNumber n, const NumberPattern& p) {
    // The names stand alone, without the pattern's prefix and suffix.
    if (!n.finite) {
        return n.nan ? "NaN" : (n.negative ? "-Infinity" : "Infinity");
    }
    // At least one digit before the point and every digit up to the last kept decimal.
    while (n.pointPos < 1) {
        // For 0.05 the digits go from "5" to "05" to "005" while pointPos rises from -1 to 1,
        // leaving "0" before the point and "05" after it.
        n.digits.insert(n.digits.begin(), '0');
        ++n.pointPos;
    }
    // Restores the trailing zeros that the shortest form leaves out: 1200 arrives as "12" with
    // pointPos 4 and becomes "1200".
    if (static_cast<int>(n.digits.size()) < n.pointPos) {
        n.digits.append(static_cast<std::size_t>(n.pointPos) - n.digits.size(), '0');
    }
    // The index of the first digit to drop. For 2.345 with two decimals it is 3, the digit there
    // is '5', and "234" becomes "235", giving 2.35. Rounding works on the decimal digits, not on
    // the binary value.
    const std::size_t keep = static_cast<std::size_t>(n.pointPos + p.maxFrac);
    if (keep < n.digits.size()) {
        const bool roundUp = n.digits[keep] >= '5';  // half away from zero
        n.digits.resize(keep);
        if (roundUp) {
            std::size_t k = keep;
            // Carries through the nines. For 9.96 with one decimal, "99" turns into "00", a '1'
            // goes in front and pointPos moves to 2, so the result is 10.0.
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
    // For a run of zeros find_first_not_of returns npos, and min turns that into the full size, so
    // the integer part empties. minInt then decides how many zeros come back: 0.5 is "0.5" under
    // "0.#" but ".5" under "#.#".
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (static_cast<int>(integer.size()) < p.minInt) {
        integer.insert(0, static_cast<std::size_t>(p.minInt) - integer.size(), '0');
    }
    if (static_cast<int>(fraction.size()) < p.minFrac) {
        fraction.append(static_cast<std::size_t>(p.minFrac) - fraction.size(), '0');
    }
    // Drops the optional decimals that are zero, but stops at the mandatory ones: 1.50 becomes 1.5
    // under "0.##" and stays under "0.00".
    while (static_cast<int>(fraction.size()) > p.minFrac && fraction.back() == '0') {
        fraction.pop_back();
    }
    // Checked after rounding, so that -0.001 under "0.00" gives "0.00" without a minus.
    const bool zero =
        std::all_of(n.digits.begin(), n.digits.end(), [](char d) { return d == '0'; });
    // The minus goes in front of the whole pattern, prefix included.
    std::string out = (n.negative && !zero) ? "-" : "";
    out += p.prefix + integer;
    if (!fraction.empty()) {
        out += '.' + fraction;
    }
    return out + p.suffix;
}

// Keeps float and double apart so that FromFloating finds the shortest digits for the type the
// caller passed.
DecimalNumber ToDecimal(const FormatArg::Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return FromInteger(*i);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return FromFloating(*f);
    }
    // Throws std::bad_variant_access for a string; FormatArgument returns strings before it gets
    // here.
    return FromFloating(std::get<double>(value));
}

// The shortest text that reads back as the same number.
template <class F>
std::string ShortestText(F number) {
    // NaN and infinity are handled first because to_chars would write them in its own spelling,
    // "nan" and "inf".
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number < 0 ? "-Infinity" : "Infinity";
    }
    std::array<char, 64> buffer{};
    // Without a format argument to_chars takes the shorter of plain and scientific notation, so
    // 1e20 comes out as "1e+20".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return std::string(buffer.data(), result.ptr);
}

// The text of one argument under its format string ("" for the default form).
std::string FormatArgument(const FormatArg::Value& value, std::string_view pattern) {
    // A string ignores its pattern.
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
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
    // A letter with at most two digits lands here, such as "D3" or "F2". "0.00" starts with a
    // digit and goes to ParsePattern, and so does a longer text that starts with a letter.
    if (standard) {
        // Stays at -1 when no digits follow the letter, which the branches below read as "use the
        // default".
        int precision = -1;
        if (pattern.size() > 1) {
            std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), precision);
        }
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[0])));
        NumberPattern p;
        // Pads with zeros: 5 under "D3" gives "005". A floating value under 'D' falls through to
        // the exception.
        if (kind == 'D' && isInteger) {
            p.minInt = std::max(precision, 1);
        } else if (kind == 'F') {
            p.minInt = 1;
            // Equal limits give a fixed number of decimals, two by default: 1.5 under "F" gives
            // "1.50".
            p.minFrac = p.maxFrac = precision < 0 ? 2 : precision;
        } else {
            throw std::runtime_error("The format of an argument is not supported.");
        }
        return FormatDecimal(ToDecimal(value), p);
    }
    return FormatDecimal(ToDecimal(value), ParsePattern(pattern));
}

std::size_t CharacterCount(std::string_view s) {
    return toolkit::CountUtf8(s);
}

// Puts a backslash before backslashes and single quotes, because ExternalEvalCall places the
// result between single quotes.
std::string EscapeScriptString(std::string_view param) {
    std::string out;
    for (char ch : param) {
        if (ch == '\\' || ch == '\'') {
            out += '\\';
        }
        out += ch;
    }
    return out;
}

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns -1 for characters outside the alphabet, '=' among them, so a '=' that FromBase64String
// has not counted as padding is rejected there.
int Base64Value(char ch) {
    const std::size_t pos = kBase64Alphabet.find(ch);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

}  // namespace

// ---- Time ------------------------------------------------------------------------------------

int Utils::GetUnixTime(std::optional<Moment> dateTime) {
    const Moment moment = dateTime.value_or(
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()));
    // duration_cast cuts toward zero, so a moment half a second before the start gives 0, not -1.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(moment - UnixStartTime());
    // Clamping holds moments beyond the range of int at its limits instead of letting the
    // narrowing wrap.
    return static_cast<int>(std::clamp<std::int64_t>(
        seconds.count(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Relies on system_clock counting from the Unix epoch, as C++20 specifies.
std::int64_t Utils::UnixTimeMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Utils::Moment Utils::FromUnixTime(std::int64_t unixTime) {
    // A second is a million microseconds, so a larger count would overflow int64 on conversion.
    // The check runs before the arithmetic because signed overflow is undefined.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1'000'000;
    if (unixTime > kLimit || unixTime < -kLimit) {
        throw std::out_of_range("The time is out of range");
    }
    return UnixStartTime() + std::chrono::seconds(unixTime);
}

Utils::Moment Utils::FromUnixTimeMillis(std::int64_t unixTime) {
    // Same guard as for seconds, with a thousand microseconds to the millisecond.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1'000;
    if (unixTime > kLimit || unixTime < -kLimit) {
        throw std::out_of_range("The time is out of range");
    }
    return UnixStartTime() + std::chrono::milliseconds(unixTime);
}

std::string Utils::GetCurrentStringTime() {
    return FormatStringTime(
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()));
}

// Splits the moment into a calendar day and the time since its midnight. No time zone is applied,
// so the text is in UTC.
std::string Utils::FormatStringTime(Moment moment) {
    using namespace std::chrono;
    // floor, unlike a cast, rounds down before the epoch too: one second before it falls on the
    // previous day at 23:59:59, and the time of day stays non-negative.
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(moment - day)};
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02u-%02u %02d:%02d:%02d",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer.data();
}

// Pads to two digits without cutting longer numbers: 5 gives "05" and 123 gives "123".
std::string Utils::Format00(int minutes) {
    return Format("{0:00}", {minutes});
}

// ---- Numbers for display ---------------------------------------------------------------------

float Utils::RoundForUI(float f) {
    const float tenths = f * 10.0f;
    // nearbyint follows the current rounding mode, by default half to even: 0.25 becomes 2.5
    // tenths, then 2, so 0.2. FormatDecimal rounds halves away from zero instead.
    return std::nearbyint(tenths) / 10.0f;
}

// Writes up to three decimals with an explicit sign. The plus is the pattern's prefix, the minus
// comes from FormatDecimal: 1.5 gives "+1.5" and -2.25 gives "-2.25".
std::string Utils::NormSigned(float value) {
    if (value > Epsilon) {
        return FormatDecimal(FromFloating(value), ParsePattern("+0.###"));
    }
    if (value < -Epsilon) {
        return FormatDecimal(FromFloating(value), ParsePattern("0.###"));
    }
    // Reached by values within Epsilon of zero, and by NaN, for which both comparisons are false.
    return "0";
}

std::string Utils::ToMb(std::int64_t bytes) {
    const double mb = static_cast<double>(bytes) / 1024.0 / 1024.0;
    // From 10 up the decimals go: 1572864 bytes give "1.5", while 15.7 megabytes give "16". No
    // unit is added.
    return FormatNumber(mb, mb >= 10 ? "0" : "0.#");
}

std::string Utils::ToRoman(int number) {
    if (number >= 4000 || number < 0) {
        throw std::out_of_range("insert value betwheen 1 and 3999");
    }
    // The order must stay descending, with the subtractive pairs in their places, because the loop
    // takes the largest step that still fits. 1994 becomes M, CM, XC and IV; without "CM" the 900
    // would come out as "DCCCC".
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

std::string Utils::FormatNumber(double value, std::string_view pattern) {
    return FormatDecimal(FromFloating(value), ParsePattern(pattern));
}

// Cuts toward zero and holds at the int limits, since casting a double outside the range of int is
// undefined.
int Utils::ToIntSaturated(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0) {
        return std::numeric_limits<int>::max();
    }
    // The bound lies one below the smallest int, because -2147483648.5 still cuts to a valid int.
    if (value <= -2147483649.0) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// ---- Text ------------------------------------------------------------------------------------

std::string Utils::Multiply(std::string_view source, int multiplier) {
    // Tested before reserve, where a negative number would turn into an enormous size. Zero gives
    // an empty text.
    if (multiplier < 0) {
        throw std::invalid_argument("The multiplier must not be negative");
    }
    std::string out;
    out.reserve(source.size() * static_cast<std::size_t>(multiplier));
    for (int i = 0; i < multiplier; ++i) {
        out += source;
    }
    return out;
}

std::string Utils::GetCapitalized(std::string_view s) {
    if (s.empty()) {
        return {};
    }
    const toolkit::Utf8Char first = DecodeUtf8At(s, 0);
    // Text that does not start with a valid character is returned unchanged.
    if (!first.valid) {
        return std::string(s);
    }
    std::string out;
    AppendUtf8(out, ToUpper(first.codePoint));
    out += s.substr(first.length);
    return out;
}

// Keeps null apart from empty: null gives nullopt, an empty string gives an empty string.
std::optional<std::string> Utils::GetCapitalized(const std::string* s) {
    if (s == nullptr) {
        return std::nullopt;
    }
    return GetCapitalized(std::string_view(*s));
}

// max counts code points, not bytes, so the cut does not split a multi-byte character. A negative
// max empties the text.
void Utils::LimitLength(std::string& s, int max) {
    if (max < 0) {
        s.clear();
        return;
    }
    std::size_t i = 0;
    for (int count = 0; count < max && i < s.size(); ++count) {
        i += DecodeUtf8At(s, i).length;
    }
    s.resize(i);
}

std::string Utils::JoinPath(const std::vector<std::string>& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) {
            // The cast is needed on Windows, where the preferred separator is a wchar_t.
            // Separators already present in the pieces are not looked at.
            out += static_cast<char>(std::filesystem::path::preferred_separator);
        }
        out += path[i];
    }
    return out;
}

std::vector<std::string> Utils::Split(std::string_view srcValue, char c) {
    return Split(srcValue, c, std::numeric_limits<int>::max());
}

// Returns at most count pieces, the last holding the rest unsplit: "a,b,c" with count 2 gives "a"
// and "b,c". Empty pieces stay, so "a,,b" gives three, and an empty source gives one empty piece.
std::vector<std::string> Utils::Split(std::string_view srcValue, char c, int count) {
    if (count < 0) {
        throw std::invalid_argument("Count cannot be less than zero");
    }
    std::vector<std::string> pieces;
    if (count == 0) {
        return pieces;
    }
    std::size_t start = 0;
    while (static_cast<int>(pieces.size()) < count - 1) {
        const std::size_t at = srcValue.find(c, start);
        if (at == std::string_view::npos) {
            break;
        }
        pieces.emplace_back(srcValue.substr(start, at - start));
        // After a trailing separator start equals the size, which substr permits; the last piece
        // is then empty.
        start = at + 1;
    }
    pieces.emplace_back(srcValue.substr(start));
    return pieces;
}

// startIndex and the result count code points, not bytes, so both texts are decoded first. The
// result must not be used to index the UTF-8 string directly.
int Utils::IndexOfAny(std::string_view str, std::string_view c, int startIndex) {
    const std::u32string text = DecodeUtf8(str);
    const std::u32string anyOf = DecodeUtf8(c);
    // A start equal to the length is allowed and simply finds nothing.
    if (startIndex < 0 || static_cast<std::size_t>(startIndex) > text.size()) {
        return -1;
    }
    const std::size_t at = text.find_first_of(anyOf, static_cast<std::size_t>(startIndex));
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

// Searches backward from startIndex, that position included. Unlike in IndexOfAny, a start equal
// to the length gives -1.
int Utils::LastIndexOfAny(std::string_view str, std::string_view c, int startIndex) {
    const std::u32string text = DecodeUtf8(str);
    const std::u32string anyOf = DecodeUtf8(c);
    if (startIndex < 0 || static_cast<std::size_t>(startIndex) >= text.size()) {
        return -1;
    }
    const std::size_t at = text.find_last_of(anyOf, static_cast<std::size_t>(startIndex));
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

// Starts at the last character. For an empty text the start is -1, which the other overload
// answers with -1.
int Utils::LastIndexOfAny(std::string_view str, std::string_view c) {
    return LastIndexOfAny(str, c, static_cast<int>(CharacterCount(str)) - 1);
}

// Ends with '\n' on every platform, and returns the same buffer so that calls can be chained.
std::string& Utils::AppendLine(std::string& sb, std::string_view s) {
    sb += s;
    sb += '\n';
    return sb;
}

std::string& Utils::AppendSemicolon(std::string& sb, std::string_view str) {
    sb += str;
    sb += ';';
    return sb;
}

std::string& Utils::AppendFormatLine(std::string& sb, std::string_view format,
                                     const std::vector<FormatArg>& args) {
    try {
        // Formatting into a separate string first means a failure leaves sb as it was. The
        // exception is logged and passed on to the caller.
        const std::string line = Format(format, args);
        sb += line;
        sb += '\n';
    } catch (const std::exception& e) {
        engine::Log::Error("Failed to format:" + std::string(format), kContext);
        engine::Log::Error(e.what(), kContext);
        throw;
    }
    return sb;
}

std::string Utils::Format(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    const auto argument = [&args](const toolkit::FormatItem& item) {
        // Called for an item of the format. For "{0:00}" with the argument 5, the index is 0 and
        // the pattern "00", which FormatArgument turns into "05".
        return FormatArgument(args[item.index].Get(), item.pattern);
    };
    const std::optional<toolkit::FormatFailure> failure =
        toolkit::FormatComposite(format, args.size(), argument, out);
    if (!failure) {
        return out;
    }
    // On failure the text gathered so far in out is discarded.
    throw std::runtime_error(*failure == toolkit::FormatFailure::MissingArgument ? kFormatIndexError
                                                                                 : kFormatError);
}

std::string Utils::EncodeNonAsciiCharacters(std::string_view value) {
    std::string out;
    std::array<char, 16> buffer{};
    const auto escape = [&](char32_t unit) {
        std::snprintf(buffer.data(), buffer.size(), "\\u%04x", static_cast<unsigned>(unit));
        out += buffer.data();
    };
    for (std::size_t i = 0; i < value.size();) {
        const toolkit::Utf8Char d = DecodeUtf8At(value, i);
        i += d.length;
        if (d.codePoint < 0x80) {
            out += static_cast<char>(d.codePoint);
        } else if (d.codePoint < 0x10000) {
            escape(d.codePoint);
        } else {
            // Four hex digits cannot hold a code point above U+FFFF, so it is split into a
            // surrogate pair. U+1F600 leaves 0xF600, whose upper bits give d83d and whose low ten
            // bits give de00.
            const char32_t v = d.codePoint - 0x10000;
            escape(0xD800 + (v >> 10));
            escape(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string Utils::DecodeEncodedNonAsciiCharacters(std::string_view value) {
    // A match is a backslash, 'u' and four ASCII letters or digits; its code, when the four
    // are hexadecimal.
    const auto matchAt = [&](std::size_t i) {
        // The length test comes first and guards the indexing; it also lets the caller ask about i
        // + 6 past the end of the text.
        if (i + 6 > value.size() || value[i] != '\\' || value[i + 1] != 'u') {
            return false;
        }
        return std::all_of(value.begin() + static_cast<std::ptrdiff_t>(i + 2),
                           value.begin() + static_cast<std::ptrdiff_t>(i + 6), [](char ch) {
                               return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') ||
                                      (ch >= 'A' && ch <= 'Z');
                           });
    };
    const auto codeAt = [&](std::size_t i) -> std::optional<char32_t> {
        unsigned code = 0;
        const auto result = std::from_chars(value.data() + i + 2, value.data() + i + 6, code, 16);
        if (result.ec != std::errc() || result.ptr != value.data() + i + 6) {
            return std::nullopt;
        }
        return static_cast<char32_t>(code);
    };
    std::string out;
    std::size_t i = 0;
    while (i < value.size()) {
        if (!matchAt(i)) {
            out += value[i++];
            continue;
        }
        const std::optional<char32_t> code = codeAt(i);
        if (code && IsHighSurrogate(*code) && matchAt(i + 6)) {
            const std::optional<char32_t> low = codeAt(i + 6);
            if (low && IsLowSurrogate(*low)) {
                // Reverses the split made when encoding: d83d and de00 give 0x10000 + 0xF400 +
                // 0x200, which is U+1F600. Both groups are consumed, twelve characters in total.
                AppendUtf8(out, 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00));
                i += 12;
                continue;
            }
        }
        if (!code || IsHighSurrogate(*code) || IsLowSurrogate(*code)) {
            // Applies to groups that are not hexadecimal and to surrogates without a partner; they
            // stay as written.
            out += value.substr(i, 6);  // no character to put there
        } else {
            AppendUtf8(out, *code);
        }
        i += 6;
    }
    return out;
}

// Null gives an empty string here, whereas GetCapitalized keeps it as nullopt.
std::string Utils::DecodeEncodedNonAsciiCharacters(const std::string* value) {
    return value ? DecodeEncodedNonAsciiCharacters(std::string_view(*value)) : std::string();
}

// ---- Bytes and encodings ---------------------------------------------------------------------

std::string Utils::ToBase64String(std::span<const std::uint8_t> getBytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need 8 characters.
    out.reserve((getBytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < getBytes.size(); i += 3) {
        const std::size_t left = getBytes.size() - i;
        // Packs up to three bytes into 24 bits and reads them back as four 6-bit indices. The
        // single byte 0x4D gives the indices 19 and 16, then two '=' for the missing bytes:
        // "TQ==".
        std::uint32_t group = static_cast<std::uint32_t>(getBytes[i]) << 16;
        if (left > 1) {
            group |= static_cast<std::uint32_t>(getBytes[i + 1]) << 8;
        }
        if (left > 2) {
            group |= getBytes[i + 2];
        }
        out += kBase64Alphabet[(group >> 18) & 0x3F];
        out += kBase64Alphabet[(group >> 12) & 0x3F];
        out += left > 1 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
        out += left > 2 ? kBase64Alphabet[group & 0x3F] : '=';
    }
    return out;
}

std::vector<std::uint8_t> Utils::FromBase64String(std::string_view encrypted) {
    const auto fail = [] {
        throw std::invalid_argument("The input is not a valid Base-64 string");
    };
    std::string text;
    for (char ch : encrypted) {
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') {
            text += ch;
        }
    }
    // Measured after spaces, tabs and line breaks are removed, so wrapped text is accepted. The
    // length must include the padding.
    if (text.size() % 4 != 0) {
        fail();
    }
    std::size_t padding = 0;
    // Counts at most two '=' at the end; a third stays in the text and fails as an unknown
    // character.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const int v = Base64Value(text[i]);
        if (v < 0) {
            fail();
        }
        // Old bits may run off the top, since no more than the low 12 are read. "TQ==" gathers 19
        // and 16 into 0x4D0; with 12 bits present the upper eight give 0x4D, and the four left
        // over are dropped.
        group = (group << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((group >> bits) & 0xFF));
        }
    }
    return out;
}

std::vector<std::uint8_t> Utils::UTF8GetBytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Goes through UTF-8 text, joining surrogate pairs into one code point. A surrogate without its
// partner becomes the replacement character, as it has no UTF-8 form.
std::vector<std::uint8_t> Utils::UTF8GetBytes(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // The increment consumes the low half, so the loop does not meet it again.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            unit = kReplacement;
        }
        AppendUtf8(out, unit);
    }
    return UTF8GetBytes(std::string_view(out));
}

std::string Utils::GetString(std::span<const std::uint8_t> responseBytes) {
    return toolkit::SanitizeUtf8(std::string_view(
        reinterpret_cast<const char*>(responseBytes.data()), responseBytes.size()));
}

// Two lower-case digits per byte, high half first: 0xAF gives "af".
std::string Utils::ByteArrayToHexString(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

// Reads two digits per byte, high half first, in either case. Empty input gives an empty array.
std::vector<std::uint8_t> Utils::HexToByteArray(std::string_view hex) {
    if (hex.size() % 2 == 1) {
        throw std::invalid_argument("The binary key cannot have an odd number of digits");
    }
    std::vector<std::uint8_t> out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] =
            static_cast<std::uint8_t>((GetHexVal(hex[i * 2]) << 4) + GetHexVal(hex[i * 2 + 1]));
    }
    return out;
}

// The character must be a hexadecimal digit, as this is not checked. The three offsets map '0' to
// 0, 'A' (65) to 10 and 'a' (97) to 10.
int Utils::GetHexVal(char hex) {
    const int val = static_cast<unsigned char>(hex);
    return val - (val <= 57 ? 48 : (val <= 96 ? 55 : 87));
}

// ---- Launch address and URLs -----------------------------------------------------------------

std::string Utils::GetWebArgumentsAsString() {
    return engine::Platform::Current().Facts().launchAddress;
}

// Parses the address once and returns the stored map by reference. "app?a=1&b&a=2" gives a as "1"
// and b as an empty string. Keys and values are kept as written, with no percent-decoding.
const std::map<std::string, std::string>& Utils::GetWebArguments() {
    if (webArguments) {
        return *webArguments;
    }
    webArguments.emplace();
    // Must outlive pieces, whose views point into this string.
    const std::string address = GetWebArgumentsAsString();
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Runs one step past the last character so that the final piece is closed as well.
    for (std::size_t i = 0; i <= address.size(); ++i) {
        if (i == address.size() || address[i] == '?' || address[i] == '&') {
            pieces.push_back(std::string_view(address).substr(start, i - start));
            start = i + 1;
        }
    }
    // Starts at 1 because piece 0 is the address in front of the first separator.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].empty()) {
            continue;
        }
        // Splits at the first '=', so a value may contain more of them. Without one, find returns
        // npos and the whole piece becomes the key.
        const std::size_t eq = pieces[i].find('=');
        std::string key(pieces[i].substr(0, eq));
        std::string value(eq == std::string_view::npos ? std::string_view()
                                                       : pieces[i].substr(eq + 1));
        webArguments->try_emplace(std::move(key), std::move(value));  // the first one counts
    }
    return *webArguments;
}

// An absent key gives nullopt, while a key present without a value gives an empty string.
std::optional<std::string> Utils::GetWebArgument(const std::string& key) {
    const auto& arguments = GetWebArguments();
    const auto found = arguments.find(key);
    if (found == arguments.end()) {
        return std::nullopt;
    }
    return found->second;
}

void Utils::OpenURL(const std::string& url) {
    engine::Log::Info("Application Opening URL: " + url, kContext);
    engine::Platform::Current().OpenUrl(url);
}

void Utils::OpenUrl(const std::string& url, int w, int h, bool /*canEmbed*/) {
    // The size is appended with '&', so url must already contain a query part.
    OpenURL(url + "&width=" + std::to_string(w) + "&height=" + std::to_string(h));
}

std::string Utils::ExternalEvalCall(std::string_view funcName) {
    return std::string(funcName) + "()";
}

std::string Utils::ExternalEvalCall(std::string_view funcName, std::string_view param) {
    // Builds a one-argument call as script text: the name show and the parameter it's give
    // show('it\'s').
    return std::string(funcName) + "('" + EscapeScriptString(param) + "')";
}

std::string Utils::ExternalEvalCall(std::string_view funcName, std::string_view param1,
                                    std::string_view param2, std::string_view param3) {
    return std::string(funcName) + "('" + EscapeScriptString(param1) + "','" +
           EscapeScriptString(param2) + "','" + EscapeScriptString(param3) + "')";
}

// Runs nothing: this and the overloads below write to the log the call that a hosting page would
// have received.
void Utils::ExternalEval(std::string_view funcName) {
    engine::Log::Info("ExternalEval without a hosting page: " + ExternalEvalCall(funcName),
                      kContext);
}

void Utils::ExternalEval(std::string_view funcName, std::string_view param) {
    engine::Log::Info("ExternalEval without a hosting page: " + ExternalEvalCall(funcName, param),
                      kContext);
}

void Utils::ExternalEval(std::string_view funcName, std::string_view param1,
                         std::string_view param2, std::string_view param3) {
    engine::Log::Info("ExternalEval without a hosting page: " +
                          ExternalEvalCall(funcName, param1, param2, param3),
                      kContext);
}

// ---- Element access and random ---------------------------------------------------------------

bool Utils::CheckIndex(std::size_t length, bool isNull, int index, bool assertIndex,
                       bool withNumbers) {
    // Returns true only for an index inside a non-empty array. assertIndex decides whether a
    // failure is logged and withNumbers whether the message contains the values; neither changes
    // the result.
    if (isNull || length == 0) {
        if (assertIndex) {
            engine::Log::Error("Empty array", kContext);
        }
        return false;
    }
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // number and be reported as too large.
    if (index >= 0 && static_cast<std::size_t>(index) >= length) {
        if (assertIndex) {
            engine::Log::Error(withNumbers
                                   ? "Index " + std::to_string(index) +
                                         " is greater than array length: " + std::to_string(length)
                                   : std::string("Index is greater than array length"),
                               kContext);
        }
        return false;
    }
    if (index < 0) {
        if (assertIndex) {
            engine::Log::Error(withNumbers ? "Index is negative: " + std::to_string(index)
                                           : std::string("Index is negative"),
                               kContext);
        }
        return false;
    }
    return true;
}

std::mt19937& Utils::RandomEngine() {
    // Built on the first call and then shared by SeedRandom and RandomRange, so seeding affects
    // the draws that follow.
    static std::mt19937 engine = [] {
        try {
            std::random_device device;
            return std::mt19937(device());
        } catch (const std::exception&) {
            // No entropy source: the clock still varies from run to run.
            return std::mt19937(static_cast<std::uint32_t>(
                std::chrono::steady_clock::now().time_since_epoch().count()));
        }
    }();
    return engine;
}

void Utils::SeedRandom(std::uint32_t seed) {
    RandomEngine().seed(seed);
}

int Utils::RandomRange(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives its lower bound without drawing, so the engine's sequence
    // does not advance.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the minus one. It cannot overflow, because
    // maxExclusive is greater than minInclusive here.
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(RandomEngine());
}

// ---- Geometry, files, platform state ---------------------------------------------------------

engine::Vector2 Utils::GetLineIntersectionPoint(engine::Vector2 p1, engine::Vector2 p2,
                                                engine::Vector2 p3, engine::Vector2 p4) {
    // The cross product of the two directions; it is zero for parallel lines, and also when the
    // two points of a line coincide. The lines are endless, so the result may lie outside the
    // segments. Example: (0,0)-(2,2) and (0,2)-(2,0) give d = -8, b = 0 and c = 4, and so the
    // point (1,1).
    const float d = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
    if (d == 0.0f) {
        throw std::invalid_argument("Two lines are parallel !");
    }
    const float b = p1.y * p2.x - p1.x * p2.y;
    const float c = p3.y * p4.x - p3.x * p4.y;
    return {(b * (p4.x - p3.x) - (p2.x - p1.x) * c) / d,
            (b * (p4.y - p3.y) - (p2.y - p1.y) * c) / d};
}

// Turns pixels into fractions of the screen: 960 on a width of 1920 gives 0.5. The y direction is
// not flipped.
engine::Vector2 Utils::PixelToScreen(engine::Vector2 screenPosition) {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    return {screenPosition.x / static_cast<float>(facts.screenWidth),
            screenPosition.y / static_cast<float>(facts.screenHeight)};
}

void Utils::Copy(const std::string& originalFileName, const std::string& currentFileName,
                 bool overwrite) {
    try {
        const auto options = overwrite ? std::filesystem::copy_options::overwrite_existing
                                       : std::filesystem::copy_options::none;
        // Without overwrite an existing target makes this throw. Errors end up in the log and do
        // not reach the caller, who gets no sign of failure.
        std::filesystem::copy_file(originalFileName, currentFileName, options);
    } catch (const std::exception& e) {
        engine::Log::Error(originalFileName + " -> " + currentFileName, kContext);
        engine::Log::Error(e.what(), kContext);
    }
}

std::string Utils::GetPlatformSDKLevel() {
    if (engine::Platform::Current().Facts().platform != engine::RuntimePlatform::Android) {
        return {};
    }
    // There is no Java bridge in this build yet, so the release string is unknown.
    const std::string release;
    engine::Log::Info("RELEASE: " + release, kContext);
    return release;
}

std::string Utils::GetDeviceName() {
    return engine::Platform::Current().Facts().deviceModel;
}

std::string Utils::GetDeviceType(bool /*includeResolution*/) {
    return GetDeviceName();
}

bool Utils::IsFullscreen() {
    return engine::Platform::Current().Facts().fullScreen;
}

void Utils::SetFullscreen(bool isFullscreen) {
    engine::Platform& platform = engine::Platform::Current();
    // Nothing to change, so neither the log nor the resolution is touched.
    if (platform.Facts().fullScreen == isFullscreen) {
        return;
    }
    engine::Log::Info(std::string("Set full screen to: ") + (isFullscreen ? "True" : "False"),
                      kContext);
    if (isFullscreen) {
        int width = 0;
        int height = 0;
        // Full screen takes the display's size, not the current window's.
        platform.DisplayResolution(width, height);
        platform.SetResolution(width, height, true);
    } else {
        // Leaving full screen keeps the current size; the window takes it as it is.
        platform.SetResolution(platform.Facts().screenWidth, platform.Facts().screenHeight, false);
    }
}

void Utils::ToggleFullscreen() {
    SetFullscreen(!IsFullscreen());
}

void Utils::SetTimeScale(float scale) {
    // Negative scales become 0, which stops time.
    engine::Time::SetScale(std::clamp(scale, 0.0f, 100.0f));
}

bool Utils::IsPaused() {
    // Compares with a tolerance, so a scale very close to zero also counts as paused.
    return std::abs(engine::Time::Scale()) < Epsilon;
}

bool Utils::GetKeyDown(engine::KeyCode keyCode, bool control, bool alt, bool shift) {
    using engine::Input;
    using engine::KeyCode;
    // The modifiers must match exactly, held or not held, with left and right counting alike. A
    // shortcut asked for with control alone therefore does not fire while shift is down as well.
    const bool controlHeld =
        Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (controlHeld != control) {
        return false;
    }
    // AltGr counts as Alt, so a key pressed with it matches only when alt is asked for.
    const bool altHeld = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt) ||
                         Input::GetKey(KeyCode::AltGr);
    if (altHeld != alt) {
        return false;
    }
    const bool shiftHeld = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (shiftHeld != shift) {
        return false;
    }
    return Input::GetKeyDown(keyCode);
}

bool Utils::BackButtonWasPressed() {
    // Escape stands for the back button; the modifiers take their declared defaults.
    return GetKeyDown(engine::KeyCode::Escape);
}
