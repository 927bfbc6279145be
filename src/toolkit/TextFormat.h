// TextFormat: composite formatting of localized texts with text arguments: "{0} of {1}",
// "{0,5}" (right-aligned in five characters), "{0,-5}" (left-aligned), "{{" and "}}" for
// braces. A pattern after a colon ("{0:00}") is accepted and ignored, since the arguments are
// already texts; callers that need number patterns format the numbers first (the app's own
// Utils::Format does that for its callers). Widths count code points.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace toolkit {

// The formatted text; nullopt when `format` is malformed or names an argument beyond `args`.
std::optional<std::string> FormatText(std::string_view format, std::span<const std::string> args);

}  // namespace toolkit
