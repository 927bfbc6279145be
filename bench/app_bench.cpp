// Costs of the app's own screens against the 60 Hz frame budget (16.7 ms).
#include <benchmark/benchmark.h>

#include "app/ResourceFolders.h"
#include "app/SelectableSongItem.h"
#include "app/UIMainScreen.h"
#include "app/UISelectionMenu.h"
#include "app/scene/StartScene.h"
#include "audio/SoundManager.h"
#include "backend/headless/HeadlessBackend.h"
#include "catalogue/Config.h"
#include "engine/ResetRegistry.h"
#include "engine/audio/OggProbe.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/Grid.h"

namespace {

// The app's start scene on a headless backend, past its start screen.
struct App {
    App() {
        engine::ResetRegistry::ResetAll();
        UseAppResourceFolders();
        RegisterStartScene();
        backend.GetScene().LoadNow(kStartSceneName);
        backend.Advance(2.5);
    }
    headless::HeadlessBackend backend;
};

// Showing the Education list: 14 entries with their titles and track lengths, laid out and
// drawn in the next frame.
void BM_EducationSelectionList(benchmark::State& state) {
    App app;
    for (auto _ : state) {
        UIMainScreen::instance->OnBtnClickPlayEducation();
        app.backend.Step();
    }
}
BENCHMARK(BM_EducationSelectionList)->Unit(benchmark::kMillisecond);

// The Education games over and over, `count` of them: a long list of real tracks.
DataRecodList ManyGames(std::int64_t count) {
    const auto games = Config::ListByType(GameType::Education);
    DataRecodList list;
    for (std::int64_t i = 0; i < count; ++i) {
        list.push_back((*games)[static_cast<std::size_t>(i) % games->size()]);
    }
    return list;
}

// Building a list of N entries, as showing it does (each entry's track opened for its length,
// the entry cloned, titled and timed, the grid laid out), without the frame that draws it.
// That frame runs between rounds, off the clock, as it does in the app: it frees the entries
// the round before let go of, which would otherwise pile up in memory round after round.
// The fitted growth says whether the cost per entry holds as lists grow.
void BM_SelectionListBuild(benchmark::State& state) {
    App app;
    UIMainScreen::instance->OnBtnClickPlayEducation();
    app.backend.Step();
    UISelectionMenu& menu = *UISelectionMenu::instance;
    toolkit::Grid& grid = *menu._uiGrid;
    const DataRecodList games = ManyGames(state.range(0));
    for (auto _ : state) {
        grid.Clear();
        menu.Fill(GameType::Education, games, 0, grid);
        grid.Reposition();
        state.PauseTiming();
        app.backend.Step();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectionListBuild)
    ->Arg(14)
    ->Arg(140)
    ->Arg(1400)
    ->Complexity(benchmark::oAuto)
    ->Unit(benchmark::kMillisecond);

// Its floor: the probe alone over the same N tracks.
void BM_SelectionListProbeOnly(benchmark::State& state) {
    App app;
    std::vector<std::filesystem::path> files;
    for (const DataRecodPtr& game : ManyGames(state.range(0))) {
        files.push_back(
            *engine::Resources::FindFile(SelectableSongItem::ClipPath(*game), {".ogg"}));
    }
    for (auto _ : state) {
        std::int64_t total = 0;
        for (const auto& file : files) {
            total += engine::OggProbe::Read(file).frames;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectionListProbeOnly)
    ->Arg(14)
    ->Arg(140)
    ->Arg(1400)
    ->Complexity(benchmark::oAuto)
    ->Unit(benchmark::kMillisecond);

// Between the two: each game's track found and opened for its length, as the list does it
// (the probe, plus finding the file among the resource folders), with no entries built.
void BM_SelectionListTracksOnly(benchmark::State& state) {
    App app;
    const DataRecodList games = ManyGames(state.range(0));
    for (auto _ : state) {
        std::int64_t total = 0;
        for (const DataRecodPtr& game : games) {
            total += SelectableSongItem::LoadTrack(*game) != nullptr;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectionListTracksOnly)
    ->Arg(14)
    ->Arg(140)
    ->Arg(1400)
    ->Complexity(benchmark::oAuto)
    ->Unit(benchmark::kMillisecond);

// One frame of the play menu while a track plays: slider, time label, the spoken sentence lit
// in the text, and the draw list of the whole screen.
void BM_PlayMenuFrameWhilePlaying(benchmark::State& state) {
    App app;
    UIMainScreen::instance->OnBtnClickPlayImagination();
    const auto games = Config::ListByType(GameType::Imagination);
    UIMainScreen::instance->OnBtnClickPlayMenu(GameType::Imagination, 3, games->at(3));
    app.backend.Step();
    UIMainScreen::instance->OnBtnClickPlayMusic();
    app.backend.Step(10);
    for (auto _ : state) {
        app.backend.Step();
    }
}
BENCHMARK(BM_PlayMenuFrameWhilePlaying)->Unit(benchmark::kMillisecond);

}  // namespace

#include "QuietMain.h"
