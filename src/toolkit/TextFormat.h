// TextFormat: the app's one reader of composite formats, "{0} of {1}". An item is
// "{index[,alignment][:pattern]}": the index of an argument, an optional width in characters
// (right-aligned, or left-aligned when negative: "{0,5}", "{0,-5}") and an optional pattern
// after a colon that the caller interprets ("{0:00}"); spaces may stand after the index, around
// the comma and after the width, not before the index. "{{" and "}}" stand for braces.
//
// FormatComposite reads the format and asks its caller for each argument's text, so that
// Utils::Format (numbers with patterns) and FormatText (texts) read formats alike and fail on
// the same ones. FormatText is the toolkit's own: its arguments are texts, and it ignores a
// pattern, since callers that need number patterns format the numbers first (the app's
// Utils::Format does that for its callers). Widths count characters as toolkit/Utf8 reads them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace toolkit {

// Index and alignment are numbers below this (at most six digits); a larger one is malformed.
inline constexpr std::size_t kFormatNumberLimit = 1'000'000;
// The widest alignment that is honoured: a wider one pads only to this many characters, so a
// table text such as "{0,999999}" cannot make a megabyte of spaces out of ten bytes.
inline constexpr std::size_t kMaxFormatAlignment = 1024;

// Why a format gave no text.
enum class FormatFailure {
    Malformed,        // a brace out of place, or an index or alignment that is no number
    MissingArgument,  // an index beyond the arguments
};

// One item of a format, as the caller's argument text sees it.
struct FormatItem {
    std::size_t index;         // below the argument count
    std::string_view pattern;  // after the colon; empty when there is none
};

using FormatArgumentText = std::function<std::string(const FormatItem& item)>;

// Writes `format` with its items filled in to `out` (appending) and answers nullopt; on a
// failure, which it answers at the first fault in reading order, `out` holds a part and is
// not to be used. `argumentText` is asked for each well-formed item in turn; what it throws
// passes through.
std::optional<FormatFailure> FormatComposite(std::string_view format, std::size_t argumentCount,
                                             const FormatArgumentText& argumentText,
                                             std::string& out);

// The formatted text; nullopt when `format` is malformed or names an argument beyond `args`.
std::optional<std::string> FormatText(std::string_view format, std::span<const std::string> args);

}  // namespace toolkit
