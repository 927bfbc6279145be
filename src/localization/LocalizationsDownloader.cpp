#include "localization/LocalizationsDownloader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ads/GetWWW.h"
#include "catalogue/Config.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Utf8.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoopWork.h"
#include "engine/core/Resources.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "toolkit/CsvReader.h"
#include "toolkit/LocalizationTable.h"
#include "util/EditorCoroutineManagerOld.h"
#include "util/Utils.h"

// Sections: settings and state; tables as text; files; downloads; the load hook.

namespace {

constexpr const char* kContext = "LocalizationsDownloader";

constexpr const char* kDefaultGamePath = "Assets/Resources/Localization.csv";
constexpr const char* kDefaultEnginePath = "Assets/Resources/EngineLocalization.csv";
constexpr const char* kDefaultSheetHost = "https://docs.google.com";
constexpr const char* kDefaultDocumentId = "1mLarksTextSheet_r7QpX2vTz9WbN4sHc6JdF8gYaKe";
constexpr const char* kDefaultEngineTabId = "1405628397";
constexpr const char* kDefaultGameTabId = "0";

// Tables are a few hundred kilobytes; a file far past any table is not compared byte by byte.
constexpr std::size_t kMaxComparedFileBytes = 64u << 20;

using Notes = std::vector<engine::LogEntry>;

// A reply read off the main thread: what the worker is handed, and what it makes. Only the
// worker writes the results, and the main thread reads them once the worker is done.
struct ParsedReply {
    // Handed over. `body` views the request's body, which outlives the worker.
    std::string_view body;
    std::string tableName;
    std::vector<std::string> languages;  // the app's languages, each a column the table needs
    // This table as the app has it, and the other table as the load hook serves it now.
    std::optional<std::string> builtIn;
    std::shared_ptr<const std::string> otherTable;
    std::optional<std::string> languageResource;
    std::string language;
    // The project's file, in the authoring environment only; empty elsewhere.
    std::string projectFile;

    // Made by the worker.
    bool valid = false;
    Notes notes;
    std::string text;  // what the app keeps of the body (KeptTable), for the cache
    std::shared_ptr<const std::string> raw;     // the same, to tell later whether the cache changed
    std::shared_ptr<const std::string> served;  // this table as the load hook serves it
    std::string fileText;                       // what the project's file becomes
    std::optional<toolkit::PreparedTables> prepared;
};

// One download in flight.
struct DownloadJob {
    explicit DownloadJob(const std::string& address) : csv(address) {}
    GetWWW csv;
    std::string cacheKey;
    std::string projectFile;
    std::string targetLocFilePathAdditional;
    bool finished = false;
    ParsedReply parsed;
    // Last, so that it is joined before the request and the reply it reads go.
    std::unique_ptr<engine::BackgroundJob> worker;
};

// The jobs queued and not yet run; they go with the queue when it is cleared.
std::vector<std::weak_ptr<DownloadJob>> downloads;

// Each accepted table as the load hook serves it (the download merged over the built-in
// table), with the download it was made from, so that the next table's worker need not merge
// it again.
struct Served {
    std::shared_ptr<const std::string> raw;
    std::shared_ptr<const std::string> text;
};
std::map<std::string, Served> served;

// Outside play mode nothing pumps the job queue by itself (the authoring tools would); the
// downloader then steps it once a frame until its own jobs are through.
void StopAuthoringStep();

engine::LoopWork& AuthoringStep() {
    static engine::LoopWork step(engine::FrameLoop::Stage::WebPump, "LocalizationsDownloader", [] {
        EditorCoroutineManagerOld::QueueStep();
        if (!LocalizationsDownloader::Busy()) {
            StopAuthoringStep();
        }
    });
    return step;
}

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "LocalizationsDownloader", [] {
    LocalizationsDownloader::gameLocalizationsPath = kDefaultGamePath;
    LocalizationsDownloader::engineLocalizationPath = kDefaultEnginePath;
    LocalizationsDownloader::cachedBytes.clear();
    LocalizationsDownloader::sheetHost = kDefaultSheetHost;
    LocalizationsDownloader::documentId = kDefaultDocumentId;
    LocalizationsDownloader::engineTabId = kDefaultEngineTabId;
    LocalizationsDownloader::gameTabId = kDefaultGameTabId;
    LocalizationsDownloader::skinLocalizationSourceFile.clear();
    LocalizationsDownloader::skinLoadingFolder.clear();
    downloads.clear();
    served.clear();
    AuthoringStep().Remove();
});

void StopAuthoringStep() {
    AuthoringStep().Remove();
}

void EnsureAuthoringStep() {
    if (engine::Platform::Current().Facts().playing) {
        return;
    }
    AuthoringStep().Ensure();
}

// ---- Tables as text ------------------------------------------------------------------------

// The first `count` characters of UTF-8 text, read as the labels read it (toolkit/Utf8), and
// whether the text had that many.
std::string FirstCharacters(std::string_view text, std::size_t count, bool& complete) {
    std::size_t at = 0;
    std::size_t taken = 0;
    while (at < text.size() && taken < count) {
        at += engine::DecodeUtf8At(text, at).length;
        ++taken;
    }
    complete = taken == count;
    return std::string(text.substr(0, at));
}

std::string TrimCell(std::string_view cell) {
    const auto first = cell.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = cell.find_last_not_of(" \t");
    return std::string(cell.substr(first, last - first + 1));
}

void AppendCsvCell(std::string& out, const std::string& cell) {
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

// Whether `text` may replace a table with the app's `languages`; the reason for a refusal goes
// to `notes`. `rows`, when given, gets the number of rows after the header (empty lines aside).
// Any thread.
bool ValidTable(std::string_view text, const std::vector<std::string>& languages, Notes& notes,
                std::size_t* rows = nullptr) {
    const auto Refuse = [&notes](std::string line) {
        notes.push_back({engine::LogLevel::Error, std::move(line), kContext});
    };
    const std::string firstWord = LocalizationsDownloader::kFirstWord;
    if (text.empty()) {
        Refuse("Empty translation document for update");
        return false;
    }
    bool complete = false;
    const std::string start = FirstCharacters(text, firstWord.size(), complete);
    if (!complete) {
        Refuse("First word in document is not " + firstWord);
        return false;
    }
    if (start != firstWord) {
        Refuse("First word mismatch for translation document! Must be always: " + firstWord +
               " But having: " + start);
        return false;
    }
    // The first word alone proves little: a table must also have the app's languages and
    // something to show, or the texts on screen would turn into keys.
    toolkit::CsvReader reader(text);
    std::vector<std::string> row;
    reader.ReadRow(row);
    std::vector<std::string> header;
    for (std::size_t j = 1; j < row.size(); ++j) {
        header.push_back(TrimCell(row[j]));
    }
    for (const std::string& language : languages) {
        if (std::find(header.begin(), header.end(), language) == header.end()) {
            Refuse("Translation document has no " + language + " column");
            return false;
        }
    }
    // A whole table only: a quote left open swallows the rows after it, and a reply cut inside
    // a row ends in a text cut off mid-sentence. An empty line carries nothing and is let be.
    const std::size_t fields = row.size();
    bool hasEntry = false;
    std::size_t count = 0;
    while (reader.ReadRow(row)) {
        if (row.size() == 1 && row.front().empty()) {
            continue;
        }
        ++count;
        if (reader.UnclosedQuote()) {
            break;
        }
        if (row.size() != fields) {
            Refuse("Translation document is not whole: the row on line " +
                   std::to_string(reader.RowLine()) + " has " + std::to_string(row.size()) +
                   " fields, its header " + std::to_string(fields));
            return false;
        }
        // Only a row with text is an entry; a table of keys with empty cells has nothing to show.
        hasEntry = hasEntry ||
                   (!row.front().empty() && std::any_of(row.begin() + 1, row.end(),
                                                        [](const auto& c) { return !c.empty(); }));
    }
    if (reader.UnclosedQuote()) {
        Refuse("Translation document is not whole: the quote opened on line " +
               std::to_string(reader.RowLine()) + " is never closed");
        return false;
    }
    if (!hasEntry) {
        Refuse("Translation document has no entries");
        return false;
    }
    if (rows) {
        *rows = count;
    }
    return true;
}

// What the app keeps of a whole table of `rows` rows: the key column and the first column of
// each of its `languages`, and no more than kMaxRows rows (with a warning when it had more).
// A sheet may have thousands of columns and rows the app never shows, and every cell kept
// stays in memory for the run, several times over. A table with nothing to leave out comes
// back as it is. Any thread.
std::string KeptTable(std::string_view text, std::size_t rows,
                      const std::vector<std::string>& languages, const std::string& tableName,
                      Notes& notes) {
    toolkit::CsvReader reader(text);
    std::vector<std::string> row;
    reader.ReadRow(row);
    std::vector<std::size_t> kept{0};
    std::unordered_set<std::string> found;
    for (std::size_t j = 1; j < row.size(); ++j) {
        std::string name = TrimCell(row[j]);
        if (std::find(languages.begin(), languages.end(), name) != languages.end() &&
            found.insert(std::move(name)).second) {
            kept.push_back(j);
        }
    }
    const std::size_t maxRows = LocalizationsDownloader::kMaxRows;
    if (kept.size() == row.size() && rows <= maxRows) {
        return std::string(text);
    }
    std::string out;
    const auto writeRow = [&out, &kept](const std::vector<std::string>& cells) {
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (k > 0) {
                out += ',';
            }
            AppendCsvCell(out, cells[kept[k]]);
        }
        out += '\n';
    };
    writeRow(row);
    std::size_t written = 0;
    // A whole table: every row but an empty line has the header's fields.
    while (written < maxRows && reader.ReadRow(row)) {
        if (row.size() == 1 && row.front().empty()) {
            continue;
        }
        writeRow(row);
        ++written;
    }
    if (rows > maxRows) {
        notes.push_back({engine::LogLevel::Warning,
                         "Translation document \"" + tableName + "\" has " + std::to_string(rows) +
                             " rows; only the first " + std::to_string(maxRows) + " are used",
                         kContext});
    }
    out.shrink_to_fit();
    return out;
}

// `over` laid over `base`, entry by entry: a non-empty cell of `over` replaces the cell of its
// language, keys only `base` has keep their texts, and languages only `over` has are added.
std::string MergeTableTexts(std::string_view base, std::string_view over) {
    const auto baseRows = toolkit::CsvReader::ReadAll(base);
    const auto overRows = toolkit::CsvReader::ReadAll(over);
    if (baseRows.empty() || baseRows.front().size() < 2) {
        return std::string(over);
    }
    std::vector<std::string> header = {baseRows.front().front()};
    std::vector<std::vector<std::string>> rows;
    std::unordered_map<std::string, std::size_t> rowOfKey;
    // The header's language names as the table reads them; -1 for a column it skips.
    // Maps, not searches of the header: a header of thousands of columns stays linear.
    std::unordered_map<std::string, int> columnOfName;
    const auto columnsOf = [&header, &columnOfName](const std::vector<std::string>& tableHeader) {
        std::vector<int> columns;
        std::unordered_set<std::string> seen;
        for (std::size_t j = 1; j < tableHeader.size(); ++j) {
            std::string name = TrimCell(tableHeader[j]);
            if (name.empty() || !seen.insert(name).second) {
                columns.push_back(-1);
                continue;
            }
            const auto [at, added] =
                columnOfName.try_emplace(name, static_cast<int>(header.size()));
            if (added) {
                header.push_back(std::move(name));
            }
            columns.push_back(at->second);
        }
        return columns;
    };
    const auto mergeRows = [&](const std::vector<std::vector<std::string>>& table, bool keepEmpty) {
        const std::vector<int> columns = columnsOf(table.front());
        for (std::size_t r = 1; r < table.size(); ++r) {
            const auto& row = table[r];
            if (row.empty() || row.front().empty()) {
                continue;
            }
            auto [it, inserted] = rowOfKey.try_emplace(row.front(), rows.size());
            if (inserted) {
                rows.push_back({row.front()});
            }
            auto& cells = rows[it->second];
            for (std::size_t j = 0; j < columns.size(); ++j) {
                if (columns[j] < 0 || j + 1 >= row.size() || (!keepEmpty && row[j + 1].empty())) {
                    continue;
                }
                const auto index = static_cast<std::size_t>(columns[j]);
                if (cells.size() <= index) {
                    cells.resize(index + 1);
                }
                cells[index] = row[j + 1];
            }
        }
    };
    mergeRows(baseRows, true);
    if (!overRows.empty()) {
        mergeRows(overRows, false);
    }
    std::string out;
    out.reserve(base.size() + over.size() / 4);
    const auto writeRow = [&out](const std::vector<std::string>& cells) {
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (j > 0) {
                out += ',';
            }
            AppendCsvCell(out, cells[j]);
        }
        out += '\n';
    };
    writeRow(header);
    for (auto& row : rows) {
        row.resize(header.size());
        writeRow(row);
    }
    return out;
}

// ---- Downloads -----------------------------------------------------------------------------

void WriteNotes(const Notes& notes) {
    for (const engine::LogEntry& line : notes) {
        engine::Log::Write(line.level, line.text, line.context);
    }
}

// Hands the allocator's free pages back to the system. Reading a table of thousands of rows
// makes and drops tens of megabytes of cells, on the worker's own arena, which the allocator
// would otherwise keep resident for the next reply.
void ReturnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The worker's part: check the reply, and make everything the main thread then only puts in
// place: the cache's copy, the table as served, the project's file, the prepared tables.
void ParseReply(ParsedReply& reply) {
    std::size_t rows = 0;
    reply.valid = ValidTable(reply.body, reply.languages, reply.notes, &rows);
    if (!reply.valid) {
        return;
    }
    reply.text = KeptTable(reply.body, rows, reply.languages, reply.tableName, reply.notes);
    reply.raw = std::make_shared<const std::string>(reply.text);
    reply.served = std::make_shared<const std::string>(
        reply.builtIn ? MergeTableTexts(*reply.builtIn, reply.text) : reply.text);
    if (!reply.projectFile.empty()) {
        // The translator's pull keeps the project's own texts where the sheet has none, as
        // the preview shows them.
        const std::optional<std::string> project =
            engine::Files::Read(reply.projectFile, kMaxComparedFileBytes);
        reply.fileText = project ? MergeTableTexts(*project, reply.text) : reply.text;
    }
    const auto tables = [&reply](const std::string& name) -> std::optional<std::string_view> {
        if (name == reply.tableName) {
            return *reply.served;
        }
        if (reply.otherTable) {
            return *reply.otherTable;
        }
        return std::nullopt;
    };
    const auto languageResource =
        [&reply](const std::string& name) -> std::optional<std::string_view> {
        if (name == reply.language && reply.languageResource) {
            return *reply.languageResource;
        }
        return std::nullopt;
    };
    reply.prepared = toolkit::LocalizationTable::Prepare(tables, languageResource, reply.language);
    ReturnFreePages();
}

// The other table as the load hook would serve it now.
std::shared_ptr<const std::string> ServedNow(const std::string& tableName) {
    const auto cached = LocalizationsDownloader::cachedBytes.find(tableName);
    if (cached == LocalizationsDownloader::cachedBytes.end()) {
        std::optional<std::string> builtIn = engine::Resources::LoadText(tableName);
        return builtIn ? std::make_shared<const std::string>(std::move(*builtIn)) : nullptr;
    }
    const auto known = served.find(tableName);
    if (known != served.end() && *known->second.raw == cached->second) {
        return known->second.text;
    }
    // The cache was written from elsewhere; merged as the hook merges it.
    std::optional<std::string> text = LocalizationsDownloader::customResourceLoad(tableName);
    return text ? std::make_shared<const std::string>(std::move(*text)) : nullptr;
}

// Main thread, once the request is done: hands a good reply to a worker. The inputs are small
// (the built-in tables) or already made (the other table as served).
void StartParse(DownloadJob& job, engine::WebRequest& request) {
    ParsedReply& reply = job.parsed;
    reply.body = request.Text();
    reply.tableName = job.cacheKey;
    reply.languages = Config::allowedLanguages;
    reply.builtIn = engine::Resources::LoadText(job.cacheKey);
    reply.otherTable = ServedNow(job.cacheKey == LocalizationsDownloader::kGameCacheKey
                                     ? LocalizationsDownloader::kEngineCacheKey
                                     : LocalizationsDownloader::kGameCacheKey);
    reply.language = toolkit::LocalizationTable::Language();
    reply.languageResource = engine::Resources::LoadText(reply.language);
    if (LocalizationsDownloader::InAuthoringEnvironment()) {
        reply.projectFile = job.projectFile;
    }
    job.worker = std::make_unique<engine::BackgroundJob>([&reply] { ParseReply(reply); });
}

// The job's check, once a frame: the request is done and, for a reply, its worker too.
bool DownloadReady(DownloadJob& job) {
    if (!job.csv.IsDone()) {
        return false;
    }
    engine::WebRequest* request = job.csv.Get();
    if (!request || !request->Succeeded()) {
        return true;
    }
    if (!job.worker) {
        StartParse(job, *request);
    }
    return job.worker->Done();
}

// Frees what a finished download held: the reply, what its worker made and what is left of
// it, and the tables it replaced.
void ReleaseDownload(DownloadJob& job) {
    job.parsed = ParsedReply{};
    job.worker.reset();
    job.csv.www.reset();
    ReturnFreePages();
}

// Main thread: puts a parsed table in place. Nothing here reads the table; the cost is a few
// moves and the swap of the prepared texts.
void FinishDownload(DownloadJob& job) {
    job.finished = true;
    engine::WebRequest* request = job.csv.Get();
    if (!request || !request->Succeeded()) {
        engine::Log::Warning(
            "Localization download failed: " + job.csv.GetError() + " (" + job.csv.url + ")",
            kContext);
        LocalizationsDownloader::ValidLocalizationText("");
        ReleaseDownload(job);
        return;
    }
    job.worker->Wait();
    ParsedReply& reply = job.parsed;
    WriteNotes(reply.notes);
    if (!reply.valid || !reply.prepared) {
        ReleaseDownload(job);
        return;
    }
    LocalizationsDownloader::cachedBytes[job.cacheKey] = std::move(reply.text);
    served[job.cacheKey] = Served{std::move(reply.raw), std::move(reply.served)};
    // Outside the authoring environment these write nothing.
    LocalizationsDownloader::SaveToFile(reply.fileText, job.projectFile);
    if (!job.targetLocFilePathAdditional.empty()) {
        LocalizationsDownloader::SaveToFile(reply.fileText, job.targetLocFilePathAdditional);
    }
    toolkit::LocalizationTable::Install(std::move(*reply.prepared));
    ReleaseDownload(job);
}

// A request for a tab takes no more than kMaxTableBytes (or the general limit, when lower): its
// body is held whole while it comes in, both tabs' at once.
std::shared_ptr<DownloadJob> MakeJob(const std::string& address) {
    engine::WebLimits& limits = engine::WebRequest::Limits();
    const std::size_t general = limits.maxBodyBytes;
    limits.maxBodyBytes = std::min(general, LocalizationsDownloader::kMaxTableBytes);
    auto job = std::make_shared<DownloadJob>(address);
    limits.maxBodyBytes = general;
    return job;
}

void StartDownload(const std::string& docId, const std::string& tabId, std::string cacheKey,
                   std::string projectFile, std::string additionalFile) {
    auto job = MakeJob(LocalizationsDownloader::ExportAddress(docId, tabId));
    job->cacheKey = std::move(cacheKey);
    job->projectFile = std::move(projectFile);
    job->targetLocFilePathAdditional = std::move(additionalFile);
    std::erase_if(downloads, [](const auto& weak) { return weak.expired(); });
    downloads.push_back(job);
    EditorCoroutineManagerOld::Add([job] { return DownloadReady(*job); },
                                   [job] { FinishDownload(*job); });
    EnsureAuthoringStep();
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    return engine::Files::Read(path, kMaxComparedFileBytes);
}

}  // namespace

// ---- Settings and state --------------------------------------------------------------------

std::string LocalizationsDownloader::gameLocalizationsPath = kDefaultGamePath;
std::string LocalizationsDownloader::engineLocalizationPath = kDefaultEnginePath;
std::map<std::string, std::string> LocalizationsDownloader::cachedBytes;
std::string LocalizationsDownloader::sheetHost = kDefaultSheetHost;
std::string LocalizationsDownloader::documentId = kDefaultDocumentId;
std::string LocalizationsDownloader::engineTabId = kDefaultEngineTabId;
std::string LocalizationsDownloader::gameTabId = kDefaultGameTabId;
std::string LocalizationsDownloader::skinLocalizationSourceFile;
std::string LocalizationsDownloader::skinLoadingFolder;

bool LocalizationsDownloader::SetSheetHost(const std::string& host) {
    if (!host.starts_with("http://") && !host.starts_with("https://")) {
        return false;
    }
    std::string trimmed = host;
    while (!trimmed.empty() && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    sheetHost = trimmed;
    return true;
}

std::string LocalizationsDownloader::ExportAddress(const std::string& docId,
                                                   const std::string& tabId) {
    std::string address = sheetHost;
    for (const char* p = kExportPath; *p; ++p) {
        if (p[0] == '{' && (p[1] == '0' || p[1] == '1') && p[2] == '}') {
            address += p[1] == '0' ? docId : tabId;
            p += 2;
        } else {
            address += *p;
        }
    }
    return address;
}

bool LocalizationsDownloader::InAuthoringEnvironment() {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    return facts.authoring && !facts.playing;
}

bool LocalizationsDownloader::Busy() {
    return std::any_of(downloads.begin(), downloads.end(), [](const auto& weak) {
        const auto job = weak.lock();
        return job && !job->finished;
    });
}

void LocalizationsDownloader::RedownloadLocalizationsOnlyToCacheAndResources() {
    RedownloadLocalizations(documentId, engineTabId, documentId, gameTabId,
                            skinLocalizationSourceFile, skinLoadingFolder);
}

void LocalizationsDownloader::RedownloadLocalizations(const std::string& engineLocalizationDocId,
                                                      const std::string& engineLocalizationTabId,
                                                      const std::string& localizationDocId,
                                                      const std::string& localizationTabId,
                                                      const std::string& localizationSourceFile,
                                                      const std::string& loadingFolder) {
    if (localizationDocId.empty() || localizationTabId.empty()) {
        engine::Log::Error("localizationTabId not set", kContext);
    } else {
        ApplySkinLocalizations(localizationSourceFile, loadingFolder);
        UpdateGameLocalizations(localizationDocId, localizationTabId, localizationSourceFile);
    }
    if (engineLocalizationDocId.empty() || engineLocalizationTabId.empty()) {
        engine::Log::Error("localizationTabId not set", kContext);
        return;
    }
    UpdateEngineLocalizations(engineLocalizationDocId, engineLocalizationTabId);
}

void LocalizationsDownloader::ApplySkinLocalizations(const std::string& skinLocalizationSourceFile,
                                                     const std::string& loadingFolder) {
    if (skinLocalizationSourceFile.empty()) {
        return;
    }
    const std::string source = skinLocalizationSourceFile.find('/') == std::string::npos
                                   ? loadingFolder + skinLocalizationSourceFile
                                   : skinLocalizationSourceFile;
    CopyFile(source, gameLocalizationsPath);
}

void LocalizationsDownloader::UpdateGameLocalizations(
    const std::string& localizationDocId, const std::string& localizationTabId,
    const std::string& targetLocFilePathAdditional) {
    StartDownload(localizationDocId, localizationTabId, kGameCacheKey, gameLocalizationsPath,
                  targetLocFilePathAdditional);
}

void LocalizationsDownloader::UpdateEngineLocalizations(
    const std::string& engineLocalizationDocId, const std::string& engineLocalizationTabId) {
    StartDownload(engineLocalizationDocId, engineLocalizationTabId, kEngineCacheKey,
                  engineLocalizationPath, "");
}

bool LocalizationsDownloader::ValidLocalizationText(const std::string& text) {
    Notes notes;
    const bool valid = ValidTable(text, Config::allowedLanguages, notes);
    WriteNotes(notes);
    return valid;
}

void LocalizationsDownloader::SaveToCache(const std::string& text, const std::string& cacheKey) {
    if (text.empty()) {
        engine::Log::Warning("Not Saving empty contents to Cache: " + cacheKey, kContext);
        return;
    }
    cachedBytes[cacheKey] = text;
}

// ---- Files ---------------------------------------------------------------------------------

void LocalizationsDownloader::SaveToFile(const std::string& text, const std::string& targetPath) {
    if (targetPath.empty()) {
        engine::Log::Warning("Not possible to save localization text - empty path for saving",
                             kContext);
        return;
    }
    if (!InAuthoringEnvironment()) {
        return;
    }
    // A half-written table must never replace a whole one.
    std::string why;
    if (!engine::Files::Replace(targetPath, text, &why)) {
        engine::Log::Error(std::string("Not saved ") + targetPath + ": " + why, kContext);
    }
}

void LocalizationsDownloader::CopyFile(const std::string& sourcePath,
                                       const std::string& targetPath) {
    if (!FileEquals(sourcePath, targetPath)) {
        Utils::Copy(sourcePath, targetPath, true);
    }
}

bool LocalizationsDownloader::FileEquals(const std::string& path1, const std::string& path2) {
    const std::optional<std::string> first = ReadWholeFile(path1);
    const std::optional<std::string> second = ReadWholeFile(path2);
    return first && second && *first == *second;
}

// ---- The load hook -------------------------------------------------------------------------

std::optional<std::string> LocalizationsDownloader::customResourceLoad(
    const std::string& filename) {
    std::optional<std::string> builtIn = engine::Resources::LoadText(filename);
    const auto cached = cachedBytes.find(filename);
    if (cached == cachedBytes.end()) {
        return builtIn;
    }
    if (!builtIn) {
        return cached->second;
    }
    return MergeTableTexts(*builtIn, cached->second);
}

bool LocalizationsDownloader::HasInOperationalMemory(const std::string& path) {
    return cachedBytes.contains(path);
}
