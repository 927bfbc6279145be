// PreferenceStore: the cost of writing preferences and saving them to a real file.
//
// The file lives in a fresh folder under the system temp folder (set TMPDIR to measure another
// disk). Every Save is one transaction with synchronous=FULL, so the figures include the syncs;
// the "flushes" counters say how many each save asked of the disk (see StoreFlushCounter.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../tests/engine/StoreFlushCounter.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/store/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

class BenchFolder {
public:
    BenchFolder() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("merrylarks-prefs-bench-" + std::to_string(getpid()) +
                                             "-" + std::to_string(random()));
        fs::create_directories(path_);
        store_testing::CountStoreFlushes();
        engine::ResetRegistry::ResetAll();
        engine::Log::SetEchoToStderr(false);
        PreferenceStore::Open(path_);
    }
    const fs::path& Path() const { return path_; }
    ~BenchFolder() {
        engine::ResetRegistry::ResetAll();
        std::error_code ec;
        fs::remove_all(path_, ec);
    }

private:
    fs::path path_;
};

// Flushes per iteration since `start`, as benchmark counters.
void ReportFlushes(benchmark::State& state, const store_testing::StoreFlushes& start) {
    const store_testing::StoreFlushes d = store_testing::StoreFlushesSoFar() - start;
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["flushes"] = benchmark::Counter(d.Total(), avg);
    state.counters["db"] = benchmark::Counter(d.database, avg);
    state.counters["wal"] = benchmark::Counter(d.wal, avg);
    state.counters["journal"] = benchmark::Counter(d.journal, avg);
    state.counters["folder"] = benchmark::Counter(d.folder, avg);
}

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back("pref/" + std::to_string(i));
    }
    return keys;
}

// 1,000 writes on distinct keys, ints, floats and strings in turn; `round` makes each
// round's values new.
void WriteThousand(const std::vector<std::string>& keys, int round) {
    for (int i = 0; i < 1000; ++i) {
        switch (i % 3) {
            case 0:
                PreferenceStore::SetInt(keys[i], round * 1000 + i);
                break;
            case 1:
                PreferenceStore::SetFloat(keys[i], static_cast<float>(round) + i * 0.25f);
                break;
            default:
                PreferenceStore::SetString(
                    keys[i], "value " + std::to_string(round) + "/" + std::to_string(i));
                break;
        }
    }
}

// 1,000 writes on distinct keys (ints, floats and strings in turn), then one Save.
void BM_ThousandWritesThenSave(benchmark::State& state) {
    BenchFolder folder;
    const std::vector<std::string> keys = Keys(1000);
    int round = 0;
    for (auto _ : state) {
        ++round;
        WriteThousand(keys, round);
        PreferenceStore::Save();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandWritesThenSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 1,000 writes into a brand-new file each time (inserts rather than updates).
void BM_ThousandWritesThenSaveIntoANewFile(benchmark::State& state) {
    const std::vector<std::string> keys = Keys(1000);
    for (auto _ : state) {
        state.PauseTiming();
        {
            BenchFolder folder;
            state.ResumeTiming();
            WriteThousand(keys, 0);
            PreferenceStore::Save();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandWritesThenSaveIntoANewFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// One change, one Save, in a store that already holds 1,000 values.
void BM_SaveOfASingleChange(benchmark::State& state) {
    BenchFolder folder;
    const std::vector<std::string> keys = Keys(1000);
    for (int i = 0; i < 1000; ++i) {
        PreferenceStore::SetInt(keys[i], i);
    }
    PreferenceStore::Save();
    int round = 0;
    const store_testing::StoreFlushes start = store_testing::StoreFlushesSoFar();
    for (auto _ : state) {
        PreferenceStore::SetInt("volume", ++round);
        PreferenceStore::Save();
    }
    ReportFlushes(state, start);
}
BENCHMARK(BM_SaveOfASingleChange)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Frames of the headless loop in which one stored value changes (a finger on the track's
// slider stores its position so): each frame ends with that change's save.
void BM_FrameThatStoresAChange(benchmark::State& state) {
    BenchFolder folder;
    headless::HeadlessBackend backend;
    int round = 0;
    const store_testing::StoreFlushes start = store_testing::StoreFlushesSoFar();
    for (auto _ : state) {
        PreferenceStore::SetFloat("MusicTime", static_cast<float>(++round) * 0.01f);
        backend.Step();
    }
    ReportFlushes(state, start);
}
BENCHMARK(BM_FrameThatStoresAChange)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For scale: the same frames with nothing stored (the end-of-frame save only looks).
void BM_FrameThatStoresNothing(benchmark::State& state) {
    BenchFolder folder;
    headless::HeadlessBackend backend;
    PreferenceStore::SetFloat("MusicTime", 1.0f);
    backend.Step();
    for (auto _ : state) {
        backend.Step();
    }
}
BENCHMARK(BM_FrameThatStoresNothing)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For scale: the least a durable SQLite write costs on this disk, one row updated in its own
// transaction by a bare connection in WAL mode with synchronous=FULL: one flush a write.
void BM_BareSqliteOneFlushWrite(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.Path() / "bare.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE t(k TEXT PRIMARY KEY, v); INSERT INTO t VALUES('MusicTime', 0)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE t SET v = ?1 WHERE k = 'MusicTime'", -1, &update, nullptr);
    int round = 0;
    const store_testing::StoreFlushes start = store_testing::StoreFlushesSoFar();
    for (auto _ : state) {
        sqlite3_bind_double(update, 1, ++round * 0.01);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    ReportFlushes(state, start);
    sqlite3_finalize(update);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteOneFlushWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For scale: the 1,000 writes alone, in memory, with no Save.
void BM_ThousandWritesInMemory(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    const std::vector<std::string> keys = Keys(1000);
    int round = 0;
    for (auto _ : state) {
        ++round;
        WriteThousand(keys, round);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    engine::ResetRegistry::ResetAll();
}
BENCHMARK(BM_ThousandWritesInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
