// Frame costs of the engine core on the headless backend.
#include <benchmark/benchmark.h>

#include "backend/headless/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace {

// Times frames of the scene loop under the load of many components or many routines, and the start
// of routines. Each benchmark clears the registry, builds its scene in a backend of its own, and
// drives frames with Step. Scene building stays out of the figures, either ahead of the timed loop
// or inside a pause of the timer.
class Counter : public engine::Component {
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

class Host : public engine::Component {};

// Never returns, so after each resume it waits again and is there for the next frame. It counts
// through a reference, so the caller's variable must live as long as the routine can be resumed.
engine::Routine Waiter(long& resumes) {
    for (;;) {
        co_await engine::NextFrame{};
        ++resumes;
    }
}

// One frame in which 10,000 components (100 objects of 100 components, 100 more objects
// under each of those) get their Update.
void BM_FrameOf10000Updates(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    headless::HeadlessBackend backend;
    const int components = static_cast<int>(state.range(0));
    // Integer division: 10000 gives 100 parents of 100 children. An argument of 10050 would build
    // the same 10,000 counters while the items line below reports 10,050.
    for (int i = 0; i < components / 100; ++i) {
        engine::SceneObject& parent = backend.GetScene().CreateRoot("Parent");
        for (int j = 0; j < 100; ++j) {
            parent.CreateChild("Child").AddComponent<Counter>();
        }
    }
    backend.Step();  // the Starts
    for (auto _ : state) {
        backend.Step();
    }
    state.SetItemsProcessed(state.iterations() * components);
}
BENCHMARK(BM_FrameOf10000Updates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting 10,000 routines and resuming each of them once on the next frame.
void BM_StartAndResume10000Routines(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    const int routines = static_cast<int>(state.range(0));
    long resumes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs a fresh backend: a Waiter never ends, so routines left from earlier
        // passes would be resumed by this pass's Step as well.
        auto backend = std::make_unique<headless::HeadlessBackend>();
        auto& host = backend->GetScene().CreateRoot("Host").AddComponent<Host>();
        state.ResumeTiming();
        for (int i = 0; i < routines; ++i) {
            host.StartRoutine(Waiter(resumes));
        }
        backend->Step();
        state.PauseTiming();
        // Tearing down the scene and its waiting routines happens while the timer is paused.
        backend.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * routines);
}
BENCHMARK(BM_StartAndResume10000Routines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The steady cost of 10,000 routines each waiting one frame.
void BM_FrameOf10000WaitingRoutines(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    headless::HeadlessBackend backend;
    auto& host = backend.GetScene().CreateRoot("Host").AddComponent<Host>();
    long resumes = 0;
    for (int i = 0; i < state.range(0); ++i) {
        host.StartRoutine(Waiter(resumes));
    }
    for (auto _ : state) {
        backend.Step();
    }
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOf10000WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "QuietMain.h"
