// SystemLanguage: the device's interface language as the platform names it ("German",
// "Latvian", ...). These names are the app's text form of a system language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

std::string_view SystemLanguageName(SystemLanguage language);
// Exact, case-sensitive name lookup.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
// A locale such as "lv_LV.UTF-8", "pt-BR" or "zh_TW"; Unknown when the code is not known.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace engine
