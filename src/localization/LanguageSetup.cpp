/*
 * Answers which languages may be chosen by matching a fixed list against the columns of the loaded
 * tables. The answers are worked out afresh on each call, so they change when other tables are
 * loaded. The searches walk the languages in value order, not in the order of AllowedLaunguages.
 */
#include "localization/LanguageSetup.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "localization/LanguageUtils.h"
#include "localization/The.h"
#include "toolkit/LocalizationTable.h"

bool LanguageSetup::IsLanguageAllowed(Language language) const {
    if (std::find(AllowedLaunguages.begin(), AllowedLaunguages.end(), language) ==
        AllowedLaunguages.end()) {
        return false;
    }
    const auto& known = toolkit::LocalizationTable::KnownLanguages();
    const std::string_view name = LanguageName(language);
    return std::find(known.begin(), known.end(), name) != known.end();
}

int LanguageSetup::GetAllowedLanguagesCount() const {
    const auto all = LanguageUtils::GetAllLanguages();
    return static_cast<int>(std::count_if(
        all.begin(), all.end(), [this](Language language) { return IsLanguageAllowed(language); }));
}

Language LanguageSetup::GetFirstAllowedLanguage() const {
    for (Language language : LanguageUtils::GetAllLanguages()) {
        if (IsLanguageAllowed(language)) {
            return language;
        }
    }
    // A plain fallback: Latvian is returned here without being allowed itself.
    return Language::Latvian;
}

std::string LanguageSetup::GetFirstAllowedLanguageString() const {
    return std::string(LanguageName(GetFirstAllowedLanguage()));
}

std::string LanguageSetup::GetFirstKnownCsvLanguage() const {
    const auto& known = toolkit::LocalizationTable::KnownLanguages();
    return known.empty() ? std::string(LanguageName(Language::Latvian)) : known.front();
}

Language LanguageSetup::GetNextLanguage(const std::optional<std::string>& language) {
    if (language) {
        // A name is only parsed, not checked against the allowed languages.
        if (const auto named = LanguageFromName(*language)) {
            return *named;
        }
        throw std::invalid_argument("Requested value '" + *language + "' was not found.");
    }
    const LanguageSetup& setup = The::languageSetup();
    const auto all = LanguageUtils::GetAllLanguages();
    // With columns for English, Russian and Polish, Russian (3) leads to Polish (13), and Polish
    // wraps to English (2) in the second loop.
    for (Language candidate : all) {
        if (candidate > setup.CurrentLanguage && setup.IsLanguageAllowed(candidate)) {
            return candidate;
        }
    }
    for (Language candidate : all) {
        // May return the current language again when it is the only allowed one.
        if (setup.IsLanguageAllowed(candidate)) {
            return candidate;
        }
    }
    throw std::invalid_argument("No allowed language was found.");
}
