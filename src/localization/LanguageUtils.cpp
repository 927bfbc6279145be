/*
 * Language helpers over two pieces of shared state: the table, which supplies texts and the
 * language for plural forms, and the setup's CurrentLanguage, which supplies short codes. Text
 * helpers look a key up and then format it, falling back to the unformatted text or bare word if
 * formatting throws. ChangeLanguage is the full switch: it updates table and setup and then
 * notifies, whereas SetLanguage and TrySetLanguage write only the setup's field.
 */
#include "localization/LanguageUtils.h"

#include <cmath>
#include <exception>
#include <string_view>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "localization/The.h"
#include "toolkit/LocalizationTable.h"

namespace {

constexpr std::string_view kContext = "LanguageUtils";

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "LanguageUtils",
                                 [] { LanguageUtils::onLanguageChange().Clear(); });

std::string Lookup(const std::string& key) {
    return toolkit::LocalizationTable::Get(key, false);
}

// Russian and Latvian share the three-form rule; English has one form for 1 and one for the
// rest ("21 seconds", not "21 second").
enum class PluralForm { Nom, Gen, Plu };

PluralForm FormFor(int num) {
    // Goes by the table's language, not CurrentLanguage, so the form matches the words being
    // looked up. Every language but English takes the rule below.
    if (toolkit::LocalizationTable::Language() == LanguageName(Language::English)) {
        return num == 1 ? PluralForm::Nom : PluralForm::Plu;
    }
    const int r10 = num % 10;
    const int r100 = num % 100;
    // 1 and 21 take Nom, while 11 and 111 do not.
    if (r10 == 1 && r100 != 11) {
        return PluralForm::Nom;
    }
    // 3 and 22 take Gen; 12 to 14 and 112 to 114 are kept out by the r100 test and take Plu.
    if (r10 >= 2 && r10 <= 4 && (r100 < 10 || r100 > 19)) {
        return PluralForm::Gen;
    }
    return PluralForm::Plu;
}

struct LocaleName {
    std::string_view locale;
    Language language;
};

// Matched exactly, including case and the underscore, so "en-US" finds no row.
constexpr LocaleName kLocales[] = {
    {"en", Language::English},    {"en_GB", Language::English}, {"en_US", Language::English},
    {"lv", Language::Latvian},    {"lv_LV", Language::Latvian}, {"ru", Language::Russian},
    {"ru_RU", Language::Russian}, {"pl", Language::Polish},     {"pl_PL", Language::Polish},
    {"fr", Language::French},     {"fr_FR", Language::French},  {"de", Language::German},
    {"de_DE", Language::German},  {"nl", Language::Dutch},      {"nl_NL", Language::Dutch},
    {"nl_BE", Language::Dutch},   {"fa", Language::Persian},    {"fa_IR", Language::Persian},
};

}  // namespace

const std::map<Language, std::string>& LanguageUtils::ShortName() {
    static const std::map<Language, std::string> names = {
        {Language::English, "en"}, {Language::Russian, "ru"}, {Language::Chinese, "zh"},
        {Language::Latvian, "lv"}, {Language::Spanish, "es"}, {Language::Japanese, "ja"},
        {Language::Korean, "ko"},  {Language::Dutch, "nl"},   {Language::French, "fr"},
        {Language::German, "de"},  {Language::Persian, "fa"}, {Language::Polish, "pl"},
    };
    return names;
}

engine::Event<>& LanguageUtils::onLanguageChange() {
    static engine::Event<> event;
    return event;
}

std::string LanguageUtils::GetShortName(Language lang) {
    const auto& names = ShortName();
    if (const auto it = names.find(lang); it != names.end()) {
        return it->second;
    }
    // None and All have no entry in the map and end up here.
    engine::Log::Error("No short name for language:" + std::string(LanguageName(lang)), kContext);
    return "en";
}

std::vector<Language> LanguageUtils::GetAllLanguages() {
    std::vector<Language> languages;
    // Keeps the order of the entry table, which is value order; GetFirstAllowedLanguage and
    // GetNextLanguage depend on that.
    for (const EnumEntry<Language>& entry : EnumNames<Language>::Entries()) {
        if (entry.value >= kFirstRealLanguage) {
            languages.push_back(entry.value);
        }
    }
    return languages;
}

std::string& LanguageUtils::AppendLocalizeFormatLine(std::string& sb, const std::string& format,
                                                     const std::vector<FormatArg>& args) {
    sb += LocalizeFormat(format, args);
    sb += '\n';
    // Returns the same string it was given, so calls can be chained.
    return sb;
}

std::string LanguageUtils::LocalizeFormat(const std::string& key,
                                          const std::vector<FormatArg>& args) {
    const std::string text = Lookup(key);
    try {
        return Utils::Format(text, args);
    } catch (const std::exception& e) {
        engine::Log::Error("Failed to format:" + text + " (" + e.what() + ")", kContext);
        // Better to show the text with its placeholders than to let a bad translation or argument
        // list throw into the caller.
        return text;
    }
}

// 3725 seconds splits into 1 hour, 2 minutes and 5 seconds. Zero parts after the leading one are
// left out, so 3605 shows only hours and seconds, while 0 still shows as zero seconds.
std::string LanguageUtils::ToFullStringTime(float getGameDuration) {
    // Whole parts toward zero; a value out of int range (or NaN) saturates instead of being
    // undefined.
    const int hours = Utils::ToIntSaturated(getGameDuration / 60.0f / 60.0f);
    const int minutes = Utils::ToIntSaturated(std::fmod(getGameDuration, 3600.0f) / 60.0f);
    const int seconds = Utils::ToIntSaturated(std::fmod(getGameDuration, 60.0f));
    if (hours >= 1) {
        std::string text = GetUnits(hours, std::to_string(hours), "Hours", "{0} {1}");
        if (minutes > 0) {
            text += GetUnits(minutes, "Minutes", " {0} {1}");
        }
        if (seconds > 0) {
            text += GetUnits(seconds, "Seconds", " {0} {1}");
        }
        // An empty unit word would leave a space at the end of the text, so both ends are trimmed.
        const auto first = text.find_first_not_of(" \t\n\r");
        const auto last = text.find_last_not_of(" \t\n\r");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    }
    if (minutes >= 1) {
        std::string text = GetUnits(minutes, "Minutes", "{0} {1}");
        if (seconds > 0) {
            text += GetUnits(seconds, "Seconds", " {0} {1}");
        }
        return text;
    }
    return GetUnits(seconds, std::to_string(seconds), "Seconds", "{0} {1}");
}

// `num` only picks the plural form and `strNum` is what gets shown, so a caller can pass a number
// already formatted its own way. The word's key is `key` plus the form: 21 with "Seconds" looks up
// "SecondsNom" in Latvian and "SecondsPlu" in English.
std::string LanguageUtils::GetUnits(int num, const std::string& strNum, const std::string& key,
                                    const std::string& format) {
    std::string word;
    switch (FormFor(num)) {
        case PluralForm::Nom:
            word = Lookup(key + "Nom");
            break;
        case PluralForm::Gen:
            word = Lookup(key + "Gen");
            break;
        case PluralForm::Plu:
            word = Lookup(key + "Plu");
            break;
    }
    // An empty format asks for the word alone, without the number.
    if (format.empty()) {
        return word;
    }
    try {
        return Utils::Format(format, {strNum, word});
    } catch (const std::exception& e) {
        engine::Log::Error("Failed to format:" + format + " (" + e.what() + ")", kContext);
        return word;
    }
}

std::string LanguageUtils::GetUnits(int num, const std::string& key, const std::string& format) {
    return GetUnits(num, std::to_string(num), key, format);
}

void LanguageUtils::SetLanguage(Language lang) {
    // Sends no notification; callers follow up with UpdateLanguage() when listeners need to know.
    The::languageSetup().CurrentLanguage = lang;
}

std::string LanguageUtils::GetGoogleLanguage() {
    return GetShortName(The::languageSetup().CurrentLanguage);
}

std::string LanguageUtils::GetIOSLanguage() {
    return GetShortName(The::languageSetup().CurrentLanguage);
}

void LanguageUtils::TrySetLanguage(const std::optional<std::string>& lang,
                                   Language defaultLanguage) {
    // A missing or unlisted locale still overwrites the current language, with the default.
    Language chosen = defaultLanguage;
    if (lang) {
        for (const LocaleName& row : kLocales) {
            if (row.locale == *lang) {
                chosen = row.language;
                break;
            }
        }
    }
    The::languageSetup().CurrentLanguage = chosen;
}

void LanguageUtils::ChangeLanguage(const std::optional<std::string>& language) {
    // Comes first because it can throw, for an unknown name or when nothing is allowed; table and
    // setup are then still unchanged.
    const Language target = LanguageSetup::GetNextLanguage(language);
    toolkit::LocalizationTable::SetLanguage(std::string(LanguageName(target)));
    The::languageSetup().CurrentLanguage = target;
    // Last, so that listeners find the table and the setup already on the new language.
    UpdateLanguage();
}

void LanguageUtils::UpdateLanguage() {
    if (onLanguageChange().HasSubscribers()) {
        onLanguageChange().Raise();
    }
}

std::string LanguageUtils::GenerateMyName() {
    // The number is random and not checked against earlier ones, so names can repeat.
    return Lookup("UnknownNick") + std::to_string(Utils::RandomRange(0, 999));
}
