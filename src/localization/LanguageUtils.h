// LanguageUtils: the languages' short names and the app's localized-text operations: time
// spans in words with plural forms, format lines, generated nicknames, and the switch between
// interface languages.
//
// Lookups here never warn about a missing key: a missing key simply shows as itself.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "localization/Language.h"
#include "util/Utils.h"

class LanguageUtils {
public:
    LanguageUtils() = delete;

    // Language -> ISO 639-1 code, for every real language.
    static const std::map<Language, std::string>& ShortName();
    // Raised by UpdateLanguage after the app's language changed.
    static engine::Event<>& onLanguageChange();

    // The short name; "en" (with the error logged) for None, All or any value without one.
    static std::string GetShortName(Language lang);
    // Every real language, in value order.
    static std::vector<Language> GetAllLanguages();

    // The text of the key `format`, formatted with `args`, and a line feed, appended to `sb`.
    static std::string& AppendLocalizeFormatLine(std::string& sb, const std::string& format,
                                                 const std::vector<FormatArg>& args);
    // The text of `key` formatted with `args` (Utils::Format, so numbers take patterns). A text
    // that does not format is logged and returned as it stands.
    static std::string LocalizeFormat(const std::string& key, const std::vector<FormatArg>& args);

    // A duration in seconds as words: "1 hour 2 minutes 5 seconds", "59 seconds".
    static std::string ToFullStringTime(float getGameDuration);
    // The unit word `key` + "Nom" / "Gen" / "Plu" that the count `num` takes; with a non-empty
    // `format`, that format with {0} = `strNum` and {1} = the word.
    static std::string GetUnits(int num, const std::string& strNum, const std::string& key,
                                const std::string& format);
    static std::string GetUnits(int num, const std::string& key, const std::string& format);

    // Sets the setup's current language; nothing else.
    static void SetLanguage(Language lang);
    static std::string GetGoogleLanguage();
    static std::string GetIOSLanguage();
    // The setup's current language from a locale name ("en_US", "lv"); `defaultLanguage` for
    // any other text and for none.
    static void TrySetLanguage(const std::optional<std::string>& lang, Language defaultLanguage);
    // Switches the table and the setup to `language`, or without one to the next allowed
    // language. Throws std::invalid_argument (see LanguageSetup::GetNextLanguage) before
    // changing anything.
    static void ChangeLanguage(const std::optional<std::string>& language = std::nullopt);
    static void UpdateLanguage();

    // "UnknownNick"'s text and a number from 0 to 998.
    static std::string GenerateMyName();
};
