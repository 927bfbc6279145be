/*
 * Checks the order of work within a frame, how Time follows the clock, and how LoopWork joins
 * whichever loop is there. The first two tests step the loop of an EngineWorld; the last builds
 * bare loops over a scene and a clock that stands still.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ResetRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LoopWork.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "support/EngineWorld.h"

using engine::FrameLoop;
using testing_support::EngineWorld;

namespace {

class KeyWatcher : public engine::Component {
public:
    // Counts the frames in which the key goes down, not those in which it is held.
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
            ++presses;
        }
    }
    int presses = 0;
};

class VirtualClockForTest : public engine::Clock {
public:
    double Now() const override { return 0; }
};

}  // namespace

TEST(FrameLoopTest, InputComesBeforeUpdateAndEndOfFrameWorkRunsByStage) {
    EngineWorld world;
    auto& watcher = world.GetScene().CreateRoot("Watcher").AddComponent<KeyWatcher>();
    std::vector<std::string> order;
    FrameLoop& loop = world.Backend().Loop();
    // The three are added in the reverse of the order expected below, so the stages must decide it
    // and not the order of adding.
    loop.AddEndOfFrameWork(FrameLoop::Stage::WebPump, "web", [&] { order.push_back("web"); });
    const auto layout = loop.AddEndOfFrameWork(FrameLoop::Stage::Layout, "layout",
                                               [&] { order.push_back("layout"); });
    loop.AddEndOfFrameWork(FrameLoop::Stage::ScreenWatch, "screen",
                           [&] { order.push_back("screen"); });
    // The key is pressed in the first frame and never released, so it is still held in the second.
    bool pressNow = true;
    loop.SetInputStep([&] {
        if (pressNow) {
            engine::Input::KeyPressed(engine::KeyCode::Space);
            pressNow = false;
        }
    });
    world.Step(2);
    EXPECT_EQ(watcher.presses, 1) << "a key held over two frames went down once";
    EXPECT_EQ(order,
              (std::vector<std::string>{"screen", "layout", "web", "screen", "layout", "web"}));

    order.clear();
    loop.RemoveEndOfFrameWork(layout);
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"screen", "web"}));
}

TEST(FrameLoopTest, TimeCountsFramesAndScalesGameTime) {
    EngineWorld world;
    world.Backend().SetFrameSeconds(0.1);
    world.Step(10);
    EXPECT_EQ(engine::Time::FrameCount(), 10);
    EXPECT_NEAR(engine::Time::GameTime(), 1.0, 1e-9);
    engine::Time::SetScale(0.5);
    world.Step(10);
    // Ten frames of 0.1 s at half scale add 0.5 s to the first 1.0 s of game time, while real time
    // goes on to 2.0 s.
    EXPECT_NEAR(engine::Time::GameTime(), 1.5, 1e-9);
    EXPECT_NEAR(engine::Time::RealTime(), 2.0, 1e-9);
    EXPECT_NEAR(engine::Time::DeltaTime(), 0.05, 1e-9);

    // A stall adds at most a third of a second of game time.
    engine::Time::SetScale(1);
    world.Backend().Clock().Advance(10);
    world.Step();
    EXPECT_NEAR(engine::Time::GameTime(), 1.5 + engine::Time::kMaxFrameDelta, 1e-9);
}

// Standing work follows whichever loop runs, even a new loop built where the old one stood.
TEST(FrameLoopTest, StandingWorkJoinsEachNewLoopOnce) {
    // There is no EngineWorld here, so the test resets the shared engine state itself, before and
    // after.
    engine::ResetRegistry::ResetAll();
    engine::Scene scene;
    VirtualClockForTest clock;
    int runs = 0;
    engine::LoopWork work(FrameLoop::Stage::Layout, "count", [&] { ++runs; });
    std::optional<FrameLoop> loop;
    for (int generation = 0; generation < 3; ++generation) {
        SCOPED_TRACE(generation);
        // The new loop has the address of the old one, so work that knew its loop by address alone
        // would think it had already joined.
        loop.emplace(clock, scene);  // the same storage each time
        runs = 0;
        work.Ensure();
        // The second call must not add the work again, or `runs` would be 2.
        work.Ensure();
        loop->RunFrame();
        EXPECT_EQ(runs, 1) << "once a frame, in each new loop";
        work.Remove();
        loop->RunFrame();
        EXPECT_EQ(runs, 1);
        // Joins again so that the loop goes while the work is still in it; the next round must
        // then join the new loop afresh.
        work.Ensure();
        loop.reset();
    }
    work.Ensure();  // no loop: nothing to join, nothing to crash on
    EXPECT_FALSE(work.InLoop());
    engine::ResetRegistry::ResetAll();
}
