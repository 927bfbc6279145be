// LanguageSetup: which languages may be chosen automatically, which one the app regards as
// current, and the default. One per process, reached through The::languageSetup().
//
// "Allowed" needs two things: the language is in AllowedLaunguages, and the loaded
// localization tables have a column for it. With no table loaded nothing is allowed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "localization/Language.h"

class LanguageSetup {
public:
    // The language the setup regards as current. Not stored: every run starts here.
    Language CurrentLanguage = Language::Latvian;
    // The languages that may be chosen automatically, in insertion order. Latvian, the
    // default, is deliberately not among them.
    const std::vector<Language> AllowedLaunguages = {
        Language::English, Language::Russian, Language::Polish, Language::French, Language::German};

    Language GetDefaultLanguage() const { return Language::Latvian; }
    bool IsLanguageAllowed(Language language) const;
    // How many languages from English upward are allowed.
    int GetAllowedLanguagesCount() const;
    // The lowest-valued allowed language; Latvian when none is.
    Language GetFirstAllowedLanguage() const;
    std::string GetFirstAllowedLanguageString() const;
    // The first header language of the loaded tables; "Latvian" when none is known.
    std::string GetFirstKnownCsvLanguage() const;

    // With a name: the language of that name. Without: the next allowed language after the
    // current one in value order, wrapping around to the first. Throws std::invalid_argument
    // for a name that is no Language, or when no language is allowed.
    static Language GetNextLanguage(const std::optional<std::string>& language = std::nullopt);
};
