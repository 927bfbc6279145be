// LocalizationsDownloader: fetches the two localization tables afresh from the published
// spreadsheet once a run, and lets the localization table read them in place of the built-in
// ones for the rest of the run.
//
// Each tab of the spreadsheet comes as CSV from the export address (sheetHost + the export
// path with the document and tab ids). A reply is used only when its request succeeded and its
// text is a table: it begins with "LanguageEnglish", its header names the app's three
// languages, it has at least one entry, and it is whole: every row has the header's number of
// fields (an empty line aside) and every quote closes; anything else is refused with a log line.
// Of an accepted text the app keeps only the key column and its languages, in no more than
// kMaxRows rows (a sheet may carry thousands of columns the app never shows), in memory under
// the table's name; the load hook serves these texts merged over the built-in table by the one
// rule of docs/tables.md: keys the sheet lacks keep their texts, an empty cell of the sheet
// never replaces a text, and a row with no text in any language is no entry (the localization
// table skips it). Nothing downloaded is stored while the app runs; only
// in the authoring environment (the project open in the authoring tools, not playing) are the
// project's CSV files rewritten, each through a temporary file and a rename, with the sheet
// merged over the file by the same rule, so that what a preview shows is what ships.
//
// A reply of megabytes would hold a frame for seconds, so it is checked, merged and read into
// a ready table on a worker (engine::BackgroundJob); the frame it is ready in only puts the
// result in place (LocalizationTable::Install). Busy() holds until then.
//
// Main thread only (but for the workers it starts); the downloads run as jobs of
// EditorCoroutineManagerOld.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

class LocalizationsDownloader {
public:
    LocalizationsDownloader() = delete;

    static constexpr const char* kGameCacheKey = "Localization";
    static constexpr const char* kEngineCacheKey = "EngineLocalization";
    static constexpr const char* kFirstWord = "LanguageEnglish";
    // {0} is the document id, {1} the tab id.
    static constexpr const char* kExportPath =
        "/spreadsheets/d/{0}/export?format=csv&id={0}&gid={1}";
    // Rows of a tab past this are left out, with a warning: the app's tables have a few
    // hundred, and each row kept stays in memory for the run.
    static constexpr std::size_t kMaxRows = 20'000;
    // A tab's reply past this many bytes fails as over the size limit: the app's tables are a
    // few hundred kilobytes.
    static constexpr std::size_t kMaxTableBytes = 4u << 20;

    // Project files of the two tables, relative to the project's root folder.
    static std::string gameLocalizationsPath;
    static std::string engineLocalizationPath;
    // Accepted downloads by table name, as UTF-8 bytes; for this run only.
    static std::map<std::string, std::string> cachedBytes;

    // Where the tables are fetched from. `--sheet-host URL` points a run at another server.
    static std::string sheetHost;
    static std::string documentId;   // 44 letters, digits and underscores
    static std::string engineTabId;  // 10 digits
    static std::string gameTabId;    // the document's first tab
    static std::string skinLocalizationSourceFile;
    static std::string skinLoadingFolder;

    // Sets sheetHost (without a trailing "/") to an http or https address; false, with the
    // host unchanged, for anything else.
    static bool SetSheetHost(const std::string& host);
    static std::string ExportAddress(const std::string& docId, const std::string& tabId);

    // RedownloadLocalizations with the settings above.
    static void RedownloadLocalizationsOnlyToCacheAndResources();
    static void RedownloadLocalizations(const std::string& engineLocalizationDocId,
                                        const std::string& engineLocalizationTabId,
                                        const std::string& localizationDocId,
                                        const std::string& localizationTabId,
                                        const std::string& localizationSourceFile,
                                        const std::string& loadingFolder);
    // Copies a skin's game table over the project's game table file. A name without "/" is
    // put straight after `loadingFolder`, with no separator added.
    static void ApplySkinLocalizations(const std::string& skinLocalizationSourceFile,
                                       const std::string& loadingFolder);
    static void UpdateGameLocalizations(const std::string& localizationDocId,
                                        const std::string& localizationTabId,
                                        const std::string& targetLocFilePathAdditional);
    static void UpdateEngineLocalizations(const std::string& engineLocalizationDocId,
                                          const std::string& engineLocalizationTabId);

    // Whether `text` may replace a table; the reason for a refusal is logged.
    static bool ValidLocalizationText(const std::string& text);
    static void SaveToCache(const std::string& text, const std::string& cacheKey);
    // Authoring environment only; replaces the file through a temporary file and a rename.
    static void SaveToFile(const std::string& text, const std::string& targetPath);
    static void CopyFile(const std::string& sourcePath, const std::string& targetPath);
    // Byte-wise; false when either file cannot be read.
    static bool FileEquals(const std::string& path1, const std::string& path2);
    // The load hook: the cached table merged over the built-in resource of that name, else
    // the resource alone, else none.
    static std::optional<std::string> customResourceLoad(const std::string& filename);
    static bool HasInOperationalMemory(const std::string& path);

    // The project open in the authoring tools and not playing.
    static bool InAuthoringEnvironment();
    // True while a download's job has not run yet.
    static bool Busy();
};
