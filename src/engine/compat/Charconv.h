// Charconv: std::to_chars and std::from_chars of floating-point numbers, where the standard
// library has them, and equivalents made with printf and strtod where it does not yet (the web
// build's). To text: the shortest that reads back as the same value, as %e or %f would write
// it. From text: the general format, no leading blank or plus sign.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace engine::compat {
namespace detail {

// The shortest %e text of a finite value that reads back as the value.
template <class F>
std::string ShortestScientific(F value) {
    char text[64];
    const int most = std::is_same_v<F, float> ? 9 : 17;
    for (int precision = 0; precision < most; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        const F back = std::is_same_v<F, float> ? static_cast<F>(std::strtof(text, nullptr))
                                                : static_cast<F>(std::strtod(text, nullptr));
        if (back == value) {
            return text;
        }
    }
    std::snprintf(text, sizeof text, "%.*e", most - 1, static_cast<double>(value));
    return text;
}

// The same digits without an exponent, as %f would write them.
inline std::string FixedFrom(const std::string& scientific) {
    const std::size_t e = scientific.find('e');
    std::string digits;
    bool negative = false;
    for (std::size_t i = 0; i < e; ++i) {
        const char c = scientific[i];
        if (c == '-') {
            negative = true;
        } else if (c != '.') {
            digits += c;
        }
    }
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
        fixed = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    return negative ? "-" + fixed : fixed;
}

inline std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

// The printf equivalent; finite values only, as the callers give them.
template <class F>
std::to_chars_result PrintfToChars(char* first, char* last, F value, std::chars_format format) {
    const std::string scientific = detail::ShortestScientific(value);
    if (format == std::chars_format::scientific) {
        return Put(first, last, scientific);
    }
    const std::string fixed = FixedFrom(scientific);
    if (format == std::chars_format::fixed) {
        return Put(first, last, fixed);
    }
    // The shorter of the two, fixed on a tie.
    return Put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

// The strtod equivalent of from_chars in the general format, for doubles.
inline std::from_chars_result StrtodFromChars(const char* first, const char* last, double& out) {
    std::string text(first, last);
    // strtod also takes leading blanks, a plus sign and hexadecimal; from_chars reads the
    // "0" of "0x1p3" and stops at the "x".
    text = text.substr(0, text.find_first_of("xX"));
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') {
        return {first, std::errc::invalid_argument};
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {ptr, std::errc::result_out_of_range};
    }
    out = value;
    return {ptr, std::errc{}};
}

}  // namespace detail

// `format` general is plain std::to_chars: the shorter of fixed and scientific.
template <class F>
std::to_chars_result ToChars(char* first, char* last, F value,
                             std::chars_format format = std::chars_format::general) {
#if defined(__cpp_lib_to_chars)
    if (format == std::chars_format::general) {
        return std::to_chars(first, last, value);
    }
    return std::to_chars(first, last, value, format);
#else
    return detail::PrintfToChars(first, last, value, format);
#endif
}

inline std::from_chars_result FromChars(const char* first, const char* last, double& out) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, out);
#else
    return detail::StrtodFromChars(first, last, out);
#endif
}

}  // namespace engine::compat
