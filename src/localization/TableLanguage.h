// TableLanguage: the localization table's current language, as the rest of the app sets and
// reads it.
//
// Until the localization table is installed, a plain stand-in keeps the name and does what
// selecting a language always does to the store: it writes the name under "Language" and
// saves. The table installs its own pair of functions when it starts.
#pragma once

#include <functional>
#include <string>

namespace TableLanguage {

void Set(const std::string& name);
std::string Get();

void Install(std::function<void(const std::string&)> set, std::function<std::string()> get);
// Back to the stand-in.
void Uninstall();

}  // namespace TableLanguage
