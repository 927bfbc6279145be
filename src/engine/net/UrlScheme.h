// The scheme an address starts with, as both kinds of web request (libcurl's on the desktop,
// the browser's in the page) judge it before anything goes out.
#pragma once

#include <string>

namespace engine {

// The scheme of an address as written (RFC 3986: a letter, then letters, digits, "+", "-"
// and "."), in lower case; empty when it starts with none.
std::string LeadingScheme(const std::string& url);

}  // namespace engine
