// LocalizationTable: the process-wide key-to-text service behind every localized widget.
//
// Texts come from two CSV tables, "Localization" (the app's own) and "EngineLocalization"
// (general texts, merged over the first). Layout of a table:
//   LanguageEnglish,English,Latvian,Russian      <- header: key column, then one language a column
//   menuWelcome.labelText,Welcome!,Laipni lūdzam!,Добро пожаловать!
// A header needs at least one named language column. A row whose key is empty, or that has no
// text in any language, is skipped (it is no entry); an empty text cell shows the first language's
// text; the two characters \n in a text become a line break; a text past 16 KiB (far past any real
// one) is cut there, with a warning. Within one table a key given twice keeps its last row (warned
// once per table). When both tables have a key, the engine table's cells win for the languages it
// holds, but where its cell is empty the game table's text stays; a language only the engine
// table has is appended.
//
// Loading is lazy and happens once per table until Reload. A table comes from the load hook
// when one is installed, else from the resource of its name. When either table is missing or
// invalid, the resource named after the wanted language ("Latvian") is read as a one-language
// table of `key,text` rows and merged as that language's column. Nothing that fails to load
// ever removes texts already loaded; only choosing an unknown language with no usable earlier
// language clears them (so that widgets show keys rather than a stale language).
//
// The current language is chosen on first need: the detect hook's answer when installed, else
// the stored "Language" preference, else "Latvian". Selecting a language stores it under
// "Language", saves the store and raises OnLocalize so that every localized widget refreshes.
//
// On a touch screen the key + " Mobile", with a game controller the key + " Controller", is
// tried before the key itself.
//
// Main thread only, but for Prepare; state is static and reset through the engine's reset
// registry.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace toolkit {

// Both tables read and merged ahead of use, ready to take the place of the loaded texts in one
// step (LocalizationTable::Prepare, Install). Move-only; any thread may hold one.
class PreparedTables {
public:
    PreparedTables();
    ~PreparedTables();
    PreparedTables(PreparedTables&&) noexcept;
    PreparedTables& operator=(PreparedTables&&) noexcept;

    // The keys read.
    std::size_t Keys() const;

private:
    friend class LocalizationTable;
    struct Data;
    std::unique_ptr<Data> data_;
};

class LocalizationTable {
public:
    LocalizationTable() = delete;

    // Table name -> the document's bytes, or nullopt when it has none.
    using LoadHook = std::function<std::optional<std::string>(const std::string& tableName)>;
    // A text by name, or nullopt when there is none; the view must stay valid while the call
    // that asked runs.
    using TextSource = std::function<std::optional<std::string_view>(const std::string& name)>;
    // Known languages -> the language to start with.
    using DetectHook = std::function<std::string(const std::vector<std::string>& knownLanguages)>;
    // Called with every language about to be selected; the answer is not used.
    using UpdateHook = std::function<std::string(const std::string& language)>;

    static constexpr const char* kGameTable = "Localization";
    static constexpr const char* kEngineTable = "EngineLocalization";
    // The preference key of the chosen language and the language used when none is stored.
    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kDefaultLanguage = "Latvian";

    // The text of `key` in the current language; the key itself when missing (with a warning
    // once per key unless `warnIfMissing` is false); empty, with the error "No localization
    // data present", when no table is loaded.
    static std::string Get(const std::string& key, bool warnIfMissing = true);
    // The text of `key`, or nullopt when the key is missing or nothing is loaded. No warnings.
    static std::optional<std::string> Find(const std::string& key);
    // Get, then composite formatting ({0}, {1,5}, {{ }}) with `args`. A malformed text is
    // logged and answered unformatted.
    static std::string Format(const std::string& key, const std::vector<std::string>& args,
                              bool warnIfMissing = true);

    // The header languages of the loaded tables, in header order; loads them first when
    // nothing is loaded yet.
    static const std::vector<std::string>& KnownLanguages();
    // True when some table (or a one-language resource) is loaded.
    static bool IsLoaded();

    // The current language; chooses one first when none has been chosen yet.
    static std::string Language();
    // Makes `name` current when it differs: loads the tables if needed and selects it. An
    // unknown name changes nothing while a known language is current; otherwise the texts are
    // cleared and, for an empty name, the stored choice is deleted.
    static void SetLanguage(const std::string& name);
    // Calls the update hook, then makes `name` current if it is a known language: stores it,
    // saves the store and raises OnLocalize. False, with nothing changed, when it is unknown.
    static bool SelectLanguage(const std::string& name);
    // Loads both tables afresh for the current language and raises OnLocalize. When that
    // fails ("Not loaded dict for <language>" is logged) the texts in use stay.
    static void Reload();
    // What Reload reads, done ahead and on any thread: both tables from `tables` (by table
    // name) and, when either is missing or invalid, the one-language resource of `language`
    // from `languageResource`. Touches no state of the table; its log lines wait in the result.
    static PreparedTables Prepare(const TextSource& tables, const TextSource& languageResource,
                                  const std::string& language);
    // Main thread: Reload's last step with tables prepared before. It writes their log lines,
    // puts them in place of the texts in use (unless they failed to load and texts are in use)
    // and raises OnLocalize; its cost is a swap, whatever the tables' size.
    static void Install(PreparedTables prepared);

    static void SetLoadHook(LoadHook hook);
    static void ClearLoadHook();
    static void SetDetectHook(DetectHook hook);
    static void ClearDetectHook();
    static void SetUpdateHook(UpdateHook hook);
    static void ClearUpdateHook();

    // Raised whenever every localized widget must refresh its text.
    static engine::Event<>& OnLocalize();
};

}  // namespace toolkit
