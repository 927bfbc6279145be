// Reply headers as both kinds of web request (libcurl's on the desktop, the browser's in the
// page) keep them: lower-case names, values without the spaces around them.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// `text` without the spaces, tabs and line ends around it.
std::string TrimHeaderText(std::string_view text);

// Adds one "Name: value" line; a header given twice keeps its values joined with ", ". A line
// without a colon is skipped.
void AddHeaderLine(std::map<std::string, std::string>& headers, std::string_view line);

}  // namespace engine
