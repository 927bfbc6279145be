// FormatUtils: composite formatting of texts and numbers, "{0} of {1}". The format is read by
// toolkit/TextFormat, the same reader the localization table formats with, so a table text
// formats (or fails) alike through both; this class adds the number patterns.
//
// Throws std::runtime_error from Format and AppendFormatLine, with the texts given beside them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// One argument of Utils::Format: a text or a number.
class FormatArg {
public:
    using Value = std::variant<std::string, std::int64_t, double, float>;

    FormatArg(std::string value) : value_(std::move(value)) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(const char* value) : value_(std::string(value ? value : "")) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(float value) : value_(value) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
        FormatArg(I value)
        : value_(static_cast<std::int64_t>(value)) {}

    const Value& Get() const { return value_; }

private:
    Value value_;
};

class FormatUtils {
public:
    FormatUtils() = delete;

    // Composite formatting: "{0} of {1}", "{0:00}", "{0,5}", "{0,-5:0.#}", "{{" and "}}" for
    // braces, read by toolkit/TextFormat (so an alignment is capped at kMaxFormatAlignment).
    // Numbers take custom patterns (see NumberUtils::FormatNumber) or "D<n>" / "F<n>"; texts
    // ignore the pattern. Throws std::runtime_error("Input string was not in a correct
    // format.") for a malformed format and std::runtime_error("Index (zero based) must be
    // greater than or equal to zero and less than the size of the argument list.") for a
    // missing argument.
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args);

    // Appends Format(format, args) and a line end. A malformed format logs "Failed to format:"
    // + format and the failure, then rethrows it; `sb` keeps what it held.
    static std::string& AppendFormatLine(std::string& sb, std::string_view format,
                                         const std::vector<FormatArg>& args);
};
