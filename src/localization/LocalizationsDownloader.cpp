#include "localization/LocalizationsDownloader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ads/GetWWW.h"
#include "catalogue/Config.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Utf8.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoopWork.h"
#include "engine/core/Resources.h"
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

// One download in flight.
struct DownloadJob {
    explicit DownloadJob(const std::string& address) : csv(address) {}
    GetWWW csv;
    std::string cacheKey;
    std::string projectFile;
    std::string targetLocFilePathAdditional;
    bool finished = false;
};

// The jobs queued and not yet run; they go with the queue when it is cleared.
std::vector<std::weak_ptr<DownloadJob>> downloads;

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
std::string FirstCharacters(const std::string& text, std::size_t count, bool& complete) {
    std::size_t at = 0;
    std::size_t taken = 0;
    while (at < text.size() && taken < count) {
        at += engine::DecodeUtf8At(text, at).length;
        ++taken;
    }
    complete = taken == count;
    return text.substr(0, at);
}

std::string TrimCell(const std::string& cell) {
    const auto first = cell.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = cell.find_last_not_of(" \t");
    return cell.substr(first, last - first + 1);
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

// `over` laid over `base`, entry by entry: a non-empty cell of `over` replaces the cell of its
// language, keys only `base` has keep their texts, and languages only `over` has are added.
std::string MergeTableTexts(const std::string& base, const std::string& over) {
    const auto baseRows = toolkit::CsvReader::ReadAll(base);
    const auto overRows = toolkit::CsvReader::ReadAll(over);
    if (baseRows.empty() || baseRows.front().size() < 2) {
        return over;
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

void FinishDownload(DownloadJob& job) {
    job.finished = true;
    engine::WebRequest* request = job.csv.Get();
    std::string text;
    if (request && request->Succeeded()) {
        text = request->Text();
    } else {
        engine::Log::Warning(
            "Localization download failed: " + job.csv.GetError() + " (" + job.csv.url + ")",
            kContext);
    }
    if (!LocalizationsDownloader::ValidLocalizationText(text)) {
        return;
    }
    LocalizationsDownloader::SaveToCache(text, job.cacheKey);
    LocalizationsDownloader::SaveToFile(text, job.projectFile);
    if (!job.targetLocFilePathAdditional.empty()) {
        LocalizationsDownloader::SaveToFile(text, job.targetLocFilePathAdditional);
    }
    toolkit::LocalizationTable::Reload();
}

void StartDownload(const std::string& docId, const std::string& tabId, std::string cacheKey,
                   std::string projectFile, std::string additionalFile) {
    auto job = std::make_shared<DownloadJob>(LocalizationsDownloader::ExportAddress(docId, tabId));
    job->cacheKey = std::move(cacheKey);
    job->projectFile = std::move(projectFile);
    job->targetLocFilePathAdditional = std::move(additionalFile);
    std::erase_if(downloads, [](const auto& weak) { return weak.expired(); });
    downloads.push_back(job);
    EditorCoroutineManagerOld::Add([job] { return job->csv.IsDone(); },
                                   [job] { FinishDownload(*job); });
    EnsureAuthoringStep();
}

// Tables are a few hundred kilobytes; a file far past any table is not compared byte by byte.
constexpr std::size_t kMaxComparedFileBytes = 64u << 20;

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
    const std::string firstWord = kFirstWord;
    if (text.empty()) {
        engine::Log::Error("Empty translation document for update", kContext);
        return false;
    }
    bool complete = false;
    const std::string start = FirstCharacters(text, firstWord.size(), complete);
    if (!complete) {
        engine::Log::Error("First word in document is not " + firstWord, kContext);
        return false;
    }
    if (start != firstWord) {
        engine::Log::Error("First word mismatch for translation document! Must be always: " +
                               firstWord + " But having: " + start,
                           kContext);
        return false;
    }
    // The first word alone proves little: a table must also have the app's languages and
    // something to show, or the texts on screen would turn into keys.
    toolkit::CsvReader reader(text);
    std::vector<std::string> row;
    reader.ReadRow(row);
    std::vector<std::string> languages;
    for (std::size_t j = 1; j < row.size(); ++j) {
        languages.push_back(TrimCell(row[j]));
    }
    for (const std::string& language : Config::allowedLanguages) {
        if (std::find(languages.begin(), languages.end(), language) == languages.end()) {
            engine::Log::Error("Translation document has no " + language + " column", kContext);
            return false;
        }
    }
    // A whole table only: a quote left open swallows the rows after it, and a reply cut inside
    // a row ends in a text cut off mid-sentence. An empty line carries nothing and is let be.
    const std::size_t fields = row.size();
    bool hasEntry = false;
    while (reader.ReadRow(row)) {
        if (row.size() == 1 && row.front().empty()) {
            continue;
        }
        if (reader.UnclosedQuote()) {
            break;
        }
        if (row.size() != fields) {
            engine::Log::Error("Translation document is not whole: the row on line " +
                                   std::to_string(reader.RowLine()) + " has " +
                                   std::to_string(row.size()) + " fields, its header " +
                                   std::to_string(fields),
                               kContext);
            return false;
        }
        // Only a row with text is an entry; a table of keys with empty cells has nothing to show.
        hasEntry = hasEntry ||
                   (!row.front().empty() && std::any_of(row.begin() + 1, row.end(),
                                                        [](const auto& c) { return !c.empty(); }));
    }
    if (reader.UnclosedQuote()) {
        engine::Log::Error("Translation document is not whole: the quote opened on line " +
                               std::to_string(reader.RowLine()) + " is never closed",
                           kContext);
        return false;
    }
    if (!hasEntry) {
        engine::Log::Error("Translation document has no entries", kContext);
        return false;
    }
    return true;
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
