// The web build writes numbers with the printf stand-in for std::to_chars; here it must write
// exactly what std::to_chars writes, or the two builds' texts would differ.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engine/compat/Charconv.h"

namespace {

// General goes through the overload without a format, which picks the shorter of the fixed and
// scientific forms: 123456 stays "123456" while 1e20 becomes "1e+20". Passing
// chars_format::general to std::to_chars would follow the rules of %g instead. No terminator is
// written, so the text ends at result.ptr.
template <class F>
std::string Std(F value, std::chars_format format) {
    std::array<char, 64> buffer{};
    const auto result =
        format == std::chars_format::general
            ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value)
            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    return std::string(buffer.data(), result.ptr);
}

// Cuts the text at the returned pointer, so a wrong end shows up as a wrong string.
template <class F>
std::string StandIn(F value, std::chars_format format) {
    std::array<char, 64> buffer{};
    const auto result = engine::compat::detail::PrintfToChars(
        buffer.data(), buffer.data() + buffer.size(), value, format);
    return std::string(buffer.data(), result.ptr);
}

TEST(CompatToChars, WritesWhatTheStandardWrites) {
    // Chosen for their edges: -0.0 must keep its sign, 0.30000000000000004 needs all 17 digits,
    // and 5e-324 and max() are the ends of the range.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -1.5,
                              0.1,
                              100.0,
                              123456.0,
                              1e20,
                              1e21,
                              1.25e-7,
                              0.001,
                              1e-5,
                              2.0 / 3,
                              1e15 + 0.5,
                              5e-324,
                              1e308,
                              123.456,
                              -9.75e9,
                              1234567.0,
                              0.30000000000000004,
                              std::numeric_limits<double>::max()};
    for (const double value : doubles) {
        for (const auto format : {std::chars_format::general, std::chars_format::scientific}) {
            EXPECT_EQ(StandIn(value, format), Std(value, format)) << value;
        }
    }
    // Floats need their own shortest digits: 0.1f must give "0.1" and not the
    // "0.10000000149011612" of the same value as a double.
    const float floats[] = {0.1f, 1.0f / 3, 16777216.0f, 1e-10f, 3.4e38f, 100.0f, -2.5f};
    for (const float value : floats) {
        for (const auto format : {std::chars_format::general, std::chars_format::scientific}) {
            EXPECT_EQ(StandIn(value, format), Std(value, format)) << value;
        }
    }
}

// "123.456" takes seven characters and the buffer has three.
TEST(CompatToChars, ReportsARoomTooSmall) {
    std::array<char, 3> buffer{};
    const auto result = engine::compat::detail::PrintfToChars(
        buffer.data(), buffer.data() + buffer.size(), 123.456, std::chars_format::general);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}

}  // namespace

TEST(CompatFromChars, ReadsWhatTheStandardReads) {
    // Many of these are texts where strtod is more generous than std::from_chars, which takes no
    // leading space or plus sign. It also knows no hex prefix in its default format, so "0x1p3"
    // reads as 0 and stops at the x, where strtod would give 8. "1e" reads as 1 and stops before
    // the e.
    const char* texts[] = {"1.5",  "-0.25", "1e10", "1E-5", "12abc", ".5",    "5.",    "inf",
                           "-nan", "+1",    " 1",   "",     "abc",   "1e999", "0x1p3", "1e"};
    for (const char* text : texts) {
        const std::string s = text;
        double ours = -7;
        double theirs = -7;
        const auto a = engine::compat::detail::StrtodFromChars(s.data(), s.data() + s.size(), ours);
        const auto b = std::from_chars(s.data(), s.data() + s.size(), theirs);
        EXPECT_EQ(a.ec, b.ec) << text;
        EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << text;
        // After an error just the code and the pointer are compared. NaN is left out because it
        // equals nothing, itself included.
        if (b.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(ours, theirs) << text;
        }
    }
}
