#include "toolkit/LocalizationTable.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <deque>
#include <exception>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/CsvReader.h"
#include "toolkit/TextFormat.h"

// Sections: loaded texts and their state; reading and merging tables; loading; lookup; language.

namespace toolkit {
namespace {

constexpr std::string_view kContext = "LocalizationTable";

// ---- Loaded texts ------------------------------------------------------------------------

struct Entry {
    // One text per language, indexed like TableData::languages; may be shorter (missing texts
    // read as empty).
    std::vector<std::string> cells;
    // The merge that wrote this entry last, to notice a key repeated within one table.
    std::uint32_t merge = 0;
};

struct TableData {
    std::vector<std::string> languages;
    std::unordered_map<std::string, Entry> texts;
    bool gameLoaded = false;
    bool engineLoaded = false;
    std::uint32_t lastMerge = 0;

    bool Complete() const { return gameLoaded && engineLoaded; }
    bool Empty() const { return languages.empty(); }
};

struct State {
    TableData data;
    // nullopt until a language has been chosen.
    std::optional<std::string> language;
    // Where `language` stands in data.languages; -1 when it is not among them.
    int languageIndex = -1;
    // A lazy load was tried and found nothing; lazy reads do not try again until something
    // changes (an explicit SetLanguage, Reload or a new load hook).
    bool lazyLoadTried = false;
    bool detecting = false;
    std::unordered_set<std::string> warnedKeys;
    LocalizationTable::LoadHook loadHook;
    LocalizationTable::DetectHook detectHook;
    LocalizationTable::UpdateHook updateHook;
};

State& S() {
    static State state;
    return state;
}

engine::Event<>& LocalizeEvent() {
    static engine::Event<> event;
    return event;
}

const engine::StaticReset kReset(engine::ResetLayer::Toolkit, "LocalizationTable", [] {
    S() = State{};
    LocalizeEvent().Clear();
});

int IndexOf(const std::vector<std::string>& list, const std::string& name) {
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void UpdateLanguageIndex() {
    State& s = S();
    s.languageIndex = s.language ? IndexOf(s.data.languages, *s.language) : -1;
    s.warnedKeys.clear();
}

// ---- Reading and merging tables ----------------------------------------------------------

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The two characters backslash and 'n' stand for a line break in the tables.
void UnescapeLineBreaks(std::string& text) {
    std::size_t at = text.find("\\n");
    if (at == std::string::npos) {
        return;
    }
    std::size_t out = at;
    for (std::size_t in = at; in < text.size();) {
        if (text[in] == '\\' && in + 1 < text.size() && text[in + 1] == 'n') {
            text[out++] = '\n';
            in += 2;
        } else {
            text[out++] = text[in++];
        }
    }
    text.resize(out);
}

// No real text comes near this (the longest, a track's text, is under 4 KiB); a longer cell (a
// broken or hostile table) would hold the main thread in text layout for minutes, and its
// laid-out glyphs, kept while it is shown, tens of megabytes, so it is cut here.
constexpr std::size_t kMaxTextBytes = 16 * 1024;

// Cuts `text` to kMaxTextBytes, at the start of a UTF-8 character; true when it was longer.
bool CapLength(std::string& text) {
    if (text.size() <= kMaxTextBytes) {
        return false;
    }
    std::size_t end = kMaxTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return true;
}

// Whether some cell of `row` that `columns` reads holds text.
bool HasText(const std::vector<std::string>& row, const std::vector<int>& columns) {
    for (std::size_t j = 0; j < columns.size() && j + 1 < row.size(); ++j) {
        if (columns[j] >= 0 && !row[j + 1].empty()) {
            return true;
        }
    }
    return false;
}

// Lines a load has to say. A load may run off the main thread, where nothing may be logged;
// its lines are written when its result is put in place, in the order they arose.
using Notes = std::vector<engine::LogEntry>;

void Note(Notes& notes, engine::LogLevel level, std::string text) {
    notes.push_back({level, std::move(text), std::string(kContext)});
}

void WriteNotes(const Notes& notes) {
    for (const engine::LogEntry& line : notes) {
        engine::Log::Write(line.level, line.text, line.context);
    }
}

// Merges the rows still in `reader` into `data`; `columns[j]` is the language index of the
// row's cell j + 1, or -1 to skip it. Over a key an earlier table gave, an empty cell keeps
// that table's text: the sheet's engine tab may fill one language of a key and leave the rest.
void MergeRows(TableData& data, CsvReader& reader, const std::vector<int>& columns,
               const std::string& tableName, Notes& notes) {
    const std::uint32_t merge = ++data.lastMerge;
    std::vector<std::string> row;
    std::size_t repeated = 0;
    std::string firstRepeated;
    std::size_t capped = 0;
    std::string firstCapped;
    while (reader.ReadRow(row)) {
        // A row with no text in any language is no entry: taken as one, it would blank the
        // labels it names (an engine row over the game table's text, say).
        if (row[0].empty() || !HasText(row, columns)) {
            continue;
        }
        auto [it, inserted] = data.texts.try_emplace(std::move(row[0]));
        Entry& entry = it->second;
        if (!inserted && entry.merge == merge && repeated++ == 0) {
            firstRepeated = it->first;
        }
        const bool earlierTable = !inserted && entry.merge != merge;
        entry.merge = merge;
        for (std::size_t j = 0; j < columns.size(); ++j) {
            const int index = columns[j];
            if (index < 0) {
                continue;
            }
            std::string text = j + 1 < row.size() ? std::move(row[j + 1]) : std::string();
            if (text.empty() && earlierTable) {
                continue;
            }
            UnescapeLineBreaks(text);
            if (CapLength(text) && capped++ == 0) {
                firstCapped = it->first;
            }
            if (entry.cells.size() <= static_cast<std::size_t>(index)) {
                entry.cells.resize(static_cast<std::size_t>(index) + 1);
            }
            entry.cells[static_cast<std::size_t>(index)] = std::move(text);
        }
    }
    const auto warn = engine::LogLevel::Warning;
    if (repeated > 0) {
        Note(notes, warn,
             "Table \"" + tableName + "\" repeats " + std::to_string(repeated) +
                 " key(s), first \"" + firstRepeated + "\"; the last row of a key wins");
    }
    if (capped > 0) {
        Note(notes, warn,
             "Table \"" + tableName + "\" has " + std::to_string(capped) + " text(s) longer than " +
                 std::to_string(kMaxTextBytes) + " bytes, first of \"" + firstCapped +
                 "\"; they are cut there");
    }
    if (reader.UnclosedQuote()) {
        Note(notes, warn,
             "Table \"" + tableName +
                 "\" has a quoted cell that is never closed; it runs to the end");
    }
}

// Merges a table with a header over `data`. False, with `data` untouched, when the table is
// invalid.
bool MergeTable(TableData& data, std::string_view text, const std::string& tableName,
                Notes& notes) {
    CsvReader reader(text);
    std::vector<std::string> header;
    if (!reader.ReadRow(header) || header.size() < 2) {
        Note(notes, engine::LogLevel::Warning,
             "Table \"" + tableName + "\" is invalid: its header has fewer than two cells");
        return false;
    }
    // Sets and maps, not searches of the lists: a header of thousands of columns stays linear.
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (std::size_t j = 1; j < header.size(); ++j) {
        std::string name(Trim(header[j]));
        if (name.empty() || !seen.insert(name).second) {
            Note(notes, engine::LogLevel::Warning,
                 "Table \"" + tableName + "\": header cell " + std::to_string(j + 1) + " (\"" +
                     header[j] + "\") names no new language; its column is skipped");
            name.clear();
        }
        names.push_back(std::move(name));
    }
    if (std::all_of(names.begin(), names.end(), [](const auto& n) { return n.empty(); })) {
        Note(notes, engine::LogLevel::Warning,
             "Table \"" + tableName + "\" is invalid: its header names no language");
        return false;
    }
    std::unordered_map<std::string, int> known;
    for (std::size_t i = 0; i < data.languages.size(); ++i) {
        known.emplace(data.languages[i], static_cast<int>(i));
    }
    std::vector<int> columns;
    for (const std::string& name : names) {
        int index = -1;
        if (!name.empty()) {
            const auto [at, added] =
                known.try_emplace(name, static_cast<int>(data.languages.size()));
            if (added) {
                data.languages.push_back(name);
            }
            index = at->second;
        }
        columns.push_back(index);
    }
    MergeRows(data, reader, columns, tableName, notes);
    return true;
}

// Merges a one-language resource of `key,text` rows as the column of `language`. False, with
// `data` untouched, when it holds no row.
bool MergeSingleLanguage(TableData& data, std::string_view text, const std::string& language,
                         Notes& notes) {
    CsvReader probe(text);
    std::vector<std::string> row;
    if (!probe.ReadRow(row)) {
        return false;
    }
    int index = IndexOf(data.languages, language);
    if (index < 0) {
        index = static_cast<int>(data.languages.size());
        data.languages.push_back(language);
    }
    CsvReader reader(text);
    MergeRows(data, reader, {index}, language, notes);
    return true;
}

// ---- Loading -----------------------------------------------------------------------------

// Gives a table's text by name, noting why when there is none. The view must stay valid
// until the load that asked is over.
using Fetch = std::function<std::optional<std::string_view>(const std::string&, Notes&)>;

bool LoadTable(TableData& data, const Fetch& fetch, const std::string& tableName, Notes& notes) {
    const std::optional<std::string_view> bytes = fetch(tableName, notes);
    return bytes && MergeTable(data, *bytes, tableName, notes);
}

// Loads into `data` the tables it lacks, the engine table always after (so over) the game
// table; when either cannot be had, the one-language resource of `language`. False when
// neither way gave a full set of texts.
bool LoadInto(TableData& data, const std::string& language, const Fetch& fetch,
              const LocalizationTable::TextSource& languageResource, Notes& notes) {
    bool gameNew = false;
    if (!data.gameLoaded && LoadTable(data, fetch, LocalizationTable::kGameTable, notes)) {
        data.gameLoaded = true;
        gameNew = true;
    }
    if ((!data.engineLoaded || gameNew) &&
        LoadTable(data, fetch, LocalizationTable::kEngineTable, notes)) {
        data.engineLoaded = true;
    }
    if (data.Complete()) {
        return true;
    }
    if (language.empty() || !languageResource) {
        return false;
    }
    const std::optional<std::string_view> single = languageResource(language);
    return single && MergeSingleLanguage(data, *single, language, notes);
}

// The main thread's loads: the tables from the load hook, else from the resources; the
// fetched texts are kept in `held` for the load's length.
bool LoadOnMainThread(TableData& data, const std::string& language, Notes& notes) {
    std::deque<std::string> held;
    const Fetch fetch = [&held](const std::string& tableName,
                                Notes& fetchNotes) -> std::optional<std::string_view> {
        State& s = S();
        std::optional<std::string> bytes;
        if (s.loadHook) {
            try {
                bytes = s.loadHook(tableName);
            } catch (const std::exception& e) {
                Note(fetchNotes, engine::LogLevel::Error,
                     "The load hook failed for \"" + tableName + "\": " + e.what());
                return std::nullopt;
            }
        } else {
            bytes = engine::Resources::LoadText(tableName);
        }
        if (!bytes) {
            Note(fetchNotes, engine::LogLevel::Warning, "No table \"" + tableName + "\"");
            return std::nullopt;
        }
        return held.emplace_back(std::move(*bytes));
    };
    const auto resource = [&held](const std::string& name) -> std::optional<std::string_view> {
        std::optional<std::string> bytes = engine::Resources::LoadText(name);
        if (!bytes) {
            return std::nullopt;
        }
        return held.emplace_back(std::move(*bytes));
    };
    return LoadInto(data, language, fetch, resource, notes);
}

// The language a load reads a one-language resource for when none is chosen yet.
std::string WantedLanguage() {
    const State& s = S();
    return s.language ? *s.language
                      : engine::PreferenceStore::GetString(LocalizationTable::kLanguageKey,
                                                           LocalizationTable::kDefaultLanguage);
}

void LoadIfNeeded(const std::string& language) {
    State& s = S();
    if (s.data.Complete()) {
        return;
    }
    s.lazyLoadTried = true;
    Notes notes;
    LoadOnMainThread(s.data, language, notes);
    WriteNotes(notes);
    UpdateLanguageIndex();
}

// ---- Lookup ------------------------------------------------------------------------------

// The entry's text in the current language, the first language's when that is empty.
std::string TextOf(const Entry& entry) {
    const std::size_t index = static_cast<std::size_t>(S().languageIndex);
    if (index < entry.cells.size() && !entry.cells[index].empty()) {
        return entry.cells[index];
    }
    return entry.cells.empty() ? std::string() : entry.cells.front();
}

// Lookup with the platform variants; nullptr when the key is missing. Expects a loaded table
// and a valid current language.
const Entry* FindEntry(const std::string& key) {
    const auto& texts = S().data.texts;
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    const auto findVariant = [&](const char* suffix) -> const Entry* {
        const auto it = texts.find(key + suffix);
        return it == texts.end() ? nullptr : &it->second;
    };
    if (facts.touchScreen) {
        if (const Entry* entry = findVariant(" Mobile")) {
            return entry;
        }
    }
    if (facts.gameController) {
        if (const Entry* entry = findVariant(" Controller")) {
            return entry;
        }
    }
    const auto it = texts.find(key);
    return it == texts.end() ? nullptr : &it->second;
}

// Makes sure a language is chosen and usable; false (with the error logged) when no table is
// loaded.
bool ReadyForLookup() {
    LocalizationTable::Language();
    State& s = S();
    if (s.data.Empty()) {
        engine::Log::Error("No localization data present", kContext);
        return false;
    }
    if (s.languageIndex < 0) {
        engine::Log::Warning("Language not found: " + s.language.value_or(""), kContext);
        s.language = s.data.languages.front();
        UpdateLanguageIndex();
    }
    return true;
}

}  // namespace

std::string LocalizationTable::Get(const std::string& key, bool warnIfMissing) {
    if (!ReadyForLookup()) {
        return {};
    }
    if (const Entry* entry = FindEntry(key)) {
        return TextOf(*entry);
    }
    State& s = S();
    if (warnIfMissing && s.warnedKeys.insert(key).second) {
        engine::Log::Warning("Localization key not found: '" + key + "' for language " +
                                 s.data.languages[static_cast<std::size_t>(s.languageIndex)],
                             kContext);
    }
    return key;
}

std::optional<std::string> LocalizationTable::Find(const std::string& key) {
    if (!ReadyForLookup()) {
        return std::nullopt;
    }
    if (const Entry* entry = FindEntry(key)) {
        return TextOf(*entry);
    }
    return std::nullopt;
}

std::string LocalizationTable::Format(const std::string& key, const std::vector<std::string>& args,
                                      bool warnIfMissing) {
    const std::string text = Get(key, warnIfMissing);
    if (std::optional<std::string> formatted = FormatText(text, args)) {
        return std::move(*formatted);
    }
    engine::Log::Error("Cannot format the text of \"" + key + "\": " + text, kContext);
    return text;
}

const std::vector<std::string>& LocalizationTable::KnownLanguages() {
    State& s = S();
    if (s.data.Empty() && !s.lazyLoadTried) {
        LoadIfNeeded(WantedLanguage());
    }
    return s.data.languages;
}

bool LocalizationTable::IsLoaded() {
    return !S().data.Empty();
}

// ---- Language ----------------------------------------------------------------------------

std::string LocalizationTable::Language() {
    State& s = S();
    if (!s.language && !s.detecting) {
        s.detecting = true;
        std::string name;
        try {
            name = s.detectHook
                       ? s.detectHook(KnownLanguages())
                       : engine::PreferenceStore::GetString(kLanguageKey, kDefaultLanguage);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("The detect hook failed: ") + e.what(), kContext);
            name = kDefaultLanguage;
        }
        s.detecting = false;
        LoadIfNeeded(name);
        if (!SelectLanguage(name)) {
            // Remembered as the wish; lookups fall back to the first language with a warning.
            s.language = name;
            UpdateLanguageIndex();
        }
    }
    return s.language.value_or("");
}

void LocalizationTable::SetLanguage(const std::string& name) {
    State& s = S();
    if (s.language && *s.language == name) {
        return;
    }
    LoadIfNeeded(name);
    if (SelectLanguage(name)) {
        return;
    }
    if (s.language && s.languageIndex >= 0) {
        return;  // the current language's texts stay in use
    }
    s.data = TableData{};
    s.lazyLoadTried = false;
    if (name.empty()) {
        s.language.reset();
        engine::PreferenceStore::DeleteKey(kLanguageKey);
    } else {
        s.language = name;
    }
    UpdateLanguageIndex();
}

bool LocalizationTable::SelectLanguage(const std::string& name) {
    State& s = S();
    if (s.updateHook) {
        try {
            s.updateHook(name);
        } catch (const std::exception& e) {
            engine::Log::Error("The update hook failed for \"" + name + "\": " + e.what(),
                               kContext);
        }
    }
    if (IndexOf(KnownLanguages(), name) < 0) {
        return false;
    }
    s.language = name;
    UpdateLanguageIndex();
    engine::PreferenceStore::SetString(kLanguageKey, name);
    engine::PreferenceStore::Save();
    LocalizeEvent().Raise();
    return true;
}

// ---- Prepared tables ---------------------------------------------------------------------

struct PreparedTables::Data {
    TableData data;
    bool loaded = false;
    std::string language;
    Notes notes;
};

PreparedTables::PreparedTables() : data_(std::make_unique<Data>()) {}
PreparedTables::~PreparedTables() = default;
PreparedTables::PreparedTables(PreparedTables&&) noexcept = default;
PreparedTables& PreparedTables::operator=(PreparedTables&&) noexcept = default;

std::size_t PreparedTables::Keys() const {
    return data_ ? data_->data.texts.size() : 0;
}

void LocalizationTable::Reload() {
    PreparedTables fresh;
    fresh.data_->language = WantedLanguage();
    fresh.data_->loaded =
        LoadOnMainThread(fresh.data_->data, fresh.data_->language, fresh.data_->notes);
    Install(std::move(fresh));
}

PreparedTables LocalizationTable::Prepare(const TextSource& tables,
                                          const TextSource& languageResource,
                                          const std::string& language) {
    PreparedTables prepared;
    PreparedTables::Data& p = *prepared.data_;
    p.language = language;
    const Fetch fetch = [&tables](const std::string& tableName,
                                  Notes& notes) -> std::optional<std::string_view> {
        std::optional<std::string_view> text = tables ? tables(tableName) : std::nullopt;
        if (!text) {
            Note(notes, engine::LogLevel::Warning, "No table \"" + tableName + "\"");
        }
        return text;
    };
    p.loaded = LoadInto(p.data, language, fetch, languageResource, p.notes);
    return prepared;
}

void LocalizationTable::Install(PreparedTables prepared) {
    assert(prepared.data_ && "Install needs tables that were prepared (and not moved from)");
    PreparedTables::Data& p = *prepared.data_;
    State& s = S();
    WriteNotes(p.notes);
    if (!p.loaded) {
        engine::Log::Error("Not loaded dict for " + p.language, kContext);
    }
    // A failed load keeps the texts in use; it only fills a table that had none. The swap is
    // the whole cost here; the texts it replaces go with `prepared`.
    if (p.loaded || s.data.Empty()) {
        std::swap(s.data, p.data);
    }
    s.lazyLoadTried = true;
    UpdateLanguageIndex();
    LocalizeEvent().Raise();
}

void LocalizationTable::SetLoadHook(LoadHook hook) {
    S().loadHook = std::move(hook);
    S().lazyLoadTried = false;
}

void LocalizationTable::ClearLoadHook() {
    SetLoadHook(nullptr);
}

void LocalizationTable::SetDetectHook(DetectHook hook) {
    S().detectHook = std::move(hook);
}

void LocalizationTable::ClearDetectHook() {
    S().detectHook = nullptr;
}

void LocalizationTable::SetUpdateHook(UpdateHook hook) {
    S().updateHook = std::move(hook);
}

void LocalizationTable::ClearUpdateHook() {
    S().updateHook = nullptr;
}

engine::Event<>& LocalizationTable::OnLocalize() {
    return LocalizeEvent();
}

}  // namespace toolkit
