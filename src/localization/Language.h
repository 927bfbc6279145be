// Language: the languages the app knows. A value's name is also its text form: the header
// cells of the localization tables, the stored "Language" preference and every language passed
// around as text are spelled exactly so.
//
// None and All are markers, never a real language: lists and searches over the languages
// start at English (2) and go up in value order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "util/EnumNames.h"

enum class Language : std::int32_t {
    None = 0,
    All = 1,
    English = 2,
    Russian = 3,
    Chinese = 4,
    Latvian = 5,
    Spanish = 6,
    Japanese = 7,
    Korean = 8,
    Dutch = 9,
    French = 10,
    German = 11,
    Persian = 12,
    Polish = 13,
};

template <>
struct EnumNames<Language> {
    static constexpr EnumEntry<Language> kEntries[] = {
        {"None", Language::None},       {"All", Language::All},
        {"English", Language::English}, {"Russian", Language::Russian},
        {"Chinese", Language::Chinese}, {"Latvian", Language::Latvian},
        {"Spanish", Language::Spanish}, {"Japanese", Language::Japanese},
        {"Korean", Language::Korean},   {"Dutch", Language::Dutch},
        {"French", Language::French},   {"German", Language::German},
        {"Persian", Language::Persian}, {"Polish", Language::Polish},
    };
    static std::span<const EnumEntry<Language>> Entries() { return kEntries; }
};

// The first real language; every walk over the languages starts here.
inline constexpr Language kFirstRealLanguage = Language::English;

inline std::string_view LanguageName(Language language) {
    return EnumToName(language);
}
// Exact, case-sensitive name; nullopt for any other text.
inline std::optional<Language> LanguageFromName(std::string_view name) {
    return EnumFromName<Language>(name);
}
