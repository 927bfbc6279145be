// UTF-8 to code points and back. A byte that does not start a well-formed sequence becomes
// U+FFFD, so broken text still lays out instead of vanishing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace toolkit
