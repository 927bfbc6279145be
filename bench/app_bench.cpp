// Costs of the app's own screens against the 60 Hz frame budget (16.7 ms).
#include <benchmark/benchmark.h>

#include "app/ResourceFolders.h"
#include "app/UIMainScreen.h"
#include "app/UISelectionMenu.h"
#include "app/scene/StartScene.h"
#include "audio/SoundManager.h"
#include "backend/headless/HeadlessBackend.h"
#include "catalogue/Config.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/store/PreferenceStore.h"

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
