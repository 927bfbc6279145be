// Costs of the localization table: reading CSV, loading and merging the two tables, lookups.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ResourceFolders.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Resources.h"
#include "localization/LocalizationsDownloader.h"
#include "toolkit/CsvReader.h"
#include "toolkit/LocalizationTable.h"

namespace {

using toolkit::LocalizationTable;

// A table of `keys` rows in English, Latvian and Russian, with the kinds of cells real tables
// have: plain words, quoted cells with commas and doubled quotes, escaped line breaks.
constexpr std::string_view kHeader = "LanguageEnglish,English,Latvian,Russian\n";

std::string MakeRows(const std::string& prefix, int keys) {
    std::string text;
    for (int i = 0; i < keys; ++i) {
        const std::string n = std::to_string(i);
        text += prefix + ".label" + n + ",Text number " + n + ",\"Teksts, numurs \"\"" + n +
                "\"\"\",Текст номер " + n + "\\nвторая строка\n";
    }
    return text;
}

std::string MakeTable(const std::string& prefix, int keys) {
    return std::string(kHeader) + MakeRows(prefix, keys);
}

// One full reload: both tables of 500 keys x 3 languages parsed and merged.
void BM_ReloadTwoTablesOf500Keys(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    const std::string game = MakeTable("menu", 500);
    // Half of the engine table's keys are the game table's, so the merge overrides them.
    const std::string engineTable = MakeTable("menu", 250) + MakeRows("engine", 250);
    LocalizationTable::SetLoadHook([&](const std::string& name) -> std::optional<std::string> {
        return name == LocalizationTable::kGameTable ? game : engineTable;
    });
    LocalizationTable::SetLanguage("Russian");
    for (auto _ : state) {
        LocalizationTable::Reload();
    }
    benchmark::DoNotOptimize(LocalizationTable::Get("menu.label7"));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(game.size() + engineTable.size()));
    engine::ResetRegistry::ResetAll();
}
BENCHMARK(BM_ReloadTwoTablesOf500Keys)->Unit(benchmark::kMicrosecond);

// Reading a 50 MB document row by row.
void BM_Read50MbCsv(benchmark::State& state) {
    std::string text(kHeader);
    const std::string block = MakeRows("key", 2000);
    while (text.size() < 50u * 1024u * 1024u) {
        text += block;
    }
    for (auto _ : state) {
        toolkit::CsvReader reader(text);
        std::vector<std::string> row;
        std::size_t cells = 0;
        while (reader.ReadRow(row)) {
            cells += row.size();
        }
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Read50MbCsv)->Unit(benchmark::kMillisecond);

// What a downloaded game tab costs its worker: the check that it is a whole table, its merge
// over the app's built-in table, and reading both tables into a ready table. The argument is
// the tab's number of keys; items are keys, so the cost per key shows whether it stays flat.
void BM_ReadDownloadedTable(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    UseAppResourceFolders();
    const std::string download = MakeTable("menu", static_cast<int>(state.range(0)));
    const std::optional<std::string> engineTable =
        engine::Resources::LoadText("EngineLocalization");
    for (auto _ : state) {
        if (!LocalizationsDownloader::ValidLocalizationText(download)) {
            state.SkipWithError("the table was refused");
            break;
        }
        const std::optional<std::string> served =
            LocalizationsDownloader::customResourceLoad("Localization");
        toolkit::PreparedTables prepared = LocalizationTable::Prepare(
            [&](const std::string& name) -> std::optional<std::string_view> {
                if (name == LocalizationTable::kGameTable) {
                    return served;
                }
                return engineTable;
            },
            nullptr, "Latvian");
        benchmark::DoNotOptimize(prepared.Keys());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(download.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::ResetRegistry::ResetAll();
}
// 500 to 50,000 keys, and a tab of 30 MiB (265,000 keys of these rows).
BENCHMARK(BM_ReadDownloadedTable)
    ->Arg(500)
    ->Arg(5'000)
    ->Arg(50'000)
    ->Arg(265'000)
    ->Unit(benchmark::kMillisecond);

// One lookup in a loaded table of 1000 keys.
void BM_Lookup(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    const std::string game = MakeTable("menu", 1000);
    LocalizationTable::SetLoadHook(
        [&](const std::string&) -> std::optional<std::string> { return game; });
    LocalizationTable::SetLanguage("Latvian");
    const std::string key = "menu.label512";
    for (auto _ : state) {
        benchmark::DoNotOptimize(LocalizationTable::Get(key));
    }
    engine::ResetRegistry::ResetAll();
}
BENCHMARK(BM_Lookup);

}  // namespace

#include "QuietMain.h"
