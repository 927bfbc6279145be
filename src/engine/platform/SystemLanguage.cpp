/*
 * Converts system languages to and from their names, and picks one from a locale string. Both name
 * functions use one table indexed by enum value. The locale path lowercases its input, cuts it at
 * the first separator, settles Chinese by script or region, and looks up other codes in a second
 * table.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

// Entry order must match the enum, because the value is the index. The size comes from Unknown,
// which must therefore stay the last enumerator. A forgotten name still compiles: later names
// shift down and the last entry is left empty.
constexpr std::array<std::string_view, static_cast<int>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

// ISO 639-1 codes of the languages above.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which bytes above 127 could give as plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    const auto index = static_cast<std::size_t>(language);
    // Values outside the enum fall back to the last entry, "Unknown"; a negative one turns into a
    // huge index and ends there too.
    return index < kNames.size() ? kNames[index] : kNames.back();
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    // "Unknown" is in the table as well, so that text yields SystemLanguage::Unknown, while an
    // unmatched name yields nullopt.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<SystemLanguage>(i);
        }
    }
    return std::nullopt;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // "lv_LV.UTF-8@euro" -> language "lv", region "lv"; "zh-Hant-TW" -> "zh", "hant", "tw".
    const std::string lower = Lower(locale);
    const std::size_t end = lower.find_first_of("_-.@");
    const std::string code = lower.substr(0, end);
    // With no separator, as in "de", end is npos; end + 1 would wrap to 0 and make the whole text
    // its own region, hence the check.
    const std::string rest = end == std::string::npos ? "" : lower.substr(end + 1);
    // Chinese is settled here because kCodes has no "zh". Prefix tests let "zh_TW.UTF-8", whose
    // rest is "tw.utf-8", count as traditional; bare "zh" and "zh-Hans-TW" give simplified.
    if (code == "zh") {
        const bool traditional = rest.starts_with("tw") || rest.starts_with("hk") ||
                                 rest.starts_with("mo") || rest.starts_with("hant");
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    // The whole code must match, so "fil" is not taken for "fi"; an empty locale ends as Unknown.
    for (const auto& [iso, language] : kCodes) {
        if (iso == code) {
            return language;
        }
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
