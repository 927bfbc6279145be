// Routines and timed calls on game time, real time and conditions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "support/EngineWorld.h"

using engine::Component;
using engine::Routine;
using engine::SceneObject;
using testing_support::EngineWorld;

namespace {

// Has no hooks of its own; it gives the tests a component on which to start routines and timed
// calls.
class Host : public Component {};

// Counts how many routine frames are alive, so tests can see frames being freed.
struct Alive {
    explicit Alive(int& count) : count_(count) { ++count_; }
    ~Alive() { --count_; }
    int& count_;
};

// Records the frame number on each pass and has no end of its own. The guard is a local of the
// coroutine, so its destructor runs when the suspended frame is destroyed; that is how alive drops
// again after a stop.
Routine Ticker(std::vector<std::int64_t>& frames, int& alive) {
    Alive guard(alive);
    for (;;) {
        frames.push_back(engine::Time::FrameCount());
        co_await engine::NextFrame{};
    }
}

Routine WaitGame(double seconds, bool& done) {
    co_await engine::Seconds{seconds};
    done = true;
}

Routine WaitReal(double seconds, bool& done) {
    co_await engine::RealSeconds{seconds};
    done = true;
}

// Both the parameter and the lambda hold the flag by reference, so the condition sees a change
// made after the routine started. The caller's bool must outlive the wait.
Routine WaitFlag(const bool& flag, bool& done) {
    co_await engine::Until{[&flag] { return flag; }};
    done = true;
}

Routine Child(std::vector<std::string>& steps) {
    steps.push_back("child starts");
    co_await engine::NextFrame{};
    steps.push_back("child ends");
}

Routine Parent(std::vector<std::string>& steps) {
    steps.push_back("parent starts");
    co_await Child(steps);
    steps.push_back("parent resumes");
}

Routine Throws() {
    co_await engine::NextFrame{};
    throw std::runtime_error("routine broke");
}

// Members the routines touch come before the world: its teardown frees the routines.
class RoutineTest : public ::testing::Test {
protected:
    std::vector<std::int64_t> frames;
    std::vector<std::int64_t> framesB;
    std::vector<std::string> steps;
    int alive = 0;
    EngineWorld world;
};

class TimedCallTest : public RoutineTest {};

}  // namespace

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
    auto& host = world.GetScene().CreateRoot("Host").AddComponent<Host>();
    // Brings the frame count to 1, so the value pushed inside StartRoutine is 1 and the three
    // steps after it add 2, 3 and 4.
    world.Step();
    auto handle = host.StartRoutine(Ticker(frames, alive));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1})) << "the first part runs inside StartRoutine";
    world.Step(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_TRUE(handle.IsRunning());
    // There is no step between this and the check of alive, so Stop has to destroy the frame
    // before it returns.
    handle.Stop();
    EXPECT_EQ(alive, 0) << "stopping frees the routine";
    world.Step();
    EXPECT_EQ(frames.size(), 4u);
}

TEST_F(RoutineTest, WaitsFollowTheirClocks) {
    auto& host = world.GetScene().CreateRoot("Host").AddComponent<Host>();
    bool game = false;
    bool real = false;
    bool flagDone = false;
    bool flag = false;
    // Counted from here, the paused second takes real time to 1.5 while game time stays at 0.5.
    // Game time then reaches 0.95 and 1.05, so the game wait of 1.0 ends between the last two
    // checks.
    host.StartRoutine(WaitGame(1.0, game));
    host.StartRoutine(WaitReal(1.0, real));
    host.StartRoutine(WaitFlag(flag, flagDone));

    world.Advance(0.5);
    engine::Time::SetScale(0);  // paused: game time stands still, real time goes on
    world.Advance(1.0);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    engine::Time::SetScale(1);
    world.Advance(0.45);
    EXPECT_FALSE(game);
    world.Advance(0.1);
    EXPECT_TRUE(game);

    // Passing time does not end an Until: the flag was false through all the advances above, and
    // one step after it turns true is enough.
    EXPECT_FALSE(flagDone);
    flag = true;
    world.Step();
    EXPECT_TRUE(flagDone);
}

TEST_F(RoutineTest, StopsForGoodWhenItsObjectIsDeactivatedOrDestroyed) {
    SceneObject& a = world.GetScene().CreateRoot("A");
    SceneObject& b = world.GetScene().CreateRoot("B");
    auto& hostA = a.AddComponent<Host>();
    auto& hostB = b.AddComponent<Host>();
    std::vector<std::int64_t>& framesA = frames;
    hostA.StartRoutine(Ticker(framesA, alive));
    hostB.StartRoutine(Ticker(framesB, alive));
    // Each ticker has now pushed twice, once inside StartRoutine and once in this step. The count
    // for A must still be 2 after it is reactivated.
    world.Step();
    ASSERT_EQ(alive, 2);

    a.SetActive(false);
    // Destroy takes effect at the end of the frame, so this routine is freed during the step below
    // and not on this line.
    engine::Destroy(b);
    world.Step();
    EXPECT_EQ(alive, 0);
    a.SetActive(true);
    world.Step(2);
    EXPECT_EQ(framesA.size(), 2u) << "reactivation does not bring a routine back";
    EXPECT_EQ(world.GetScene().RoutineCount(), 0u);

    a.SetActive(false);
    // The call still returns a handle, but one that is not running, and the reason goes to the
    // log.
    EXPECT_FALSE(hostA.StartRoutine(Ticker(framesA, alive)).IsRunning());
    EXPECT_TRUE(world.Log().HasFragment("cannot start on an inactive object"));
}

TEST_F(RoutineTest, AwaitingARoutineResumesAfterItEnds) {
    auto& host = world.GetScene().CreateRoot("Host").AddComponent<Host>();
    // Parent and child both run up to the child's NextFrame inside this one call. The child then
    // ends in the first step, and the parent resumes one step later, not in the same frame.
    host.StartRoutine(Parent(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"parent starts", "child starts"}));
    world.Step();
    EXPECT_EQ(steps.back(), "child ends");
    world.Step();
    EXPECT_EQ(steps.back(), "parent resumes");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    auto& host = world.GetScene().CreateRoot("Host").AddComponent<Host>();
    // The throw comes after a NextFrame, so it happens in the first step and not inside
    // StartRoutine. The ticker still gets its 1 + 2 = 3 entries.
    auto broken = host.StartRoutine(Throws());
    host.StartRoutine(Ticker(frames, alive));
    world.Step(2);
    EXPECT_FALSE(broken.IsRunning());
    EXPECT_TRUE(world.Log().HasFragment("routine broke"));
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(TimedCallTest, RunsOnceOnGameTimeAndPausesWithTheGame) {
    SceneObject& object = world.GetScene().CreateRoot("Host");
    auto& host = object.AddComponent<Host>();
    // An alias for the fixture's vector, which is declared before world and so outlives any call
    // still pending at teardown.
    std::vector<std::string>& calls = steps;
    host.CallAfter(2.0, [&] { calls.push_back("two"); });
    host.CallAfter(1.0, [&] { calls.push_back("one"); });
    host.CallAfter(0.0, [&] { calls.push_back("zero"); });
    EXPECT_TRUE(calls.empty()) << "never in the frame it was asked for";

    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"zero"}));
    engine::Time::SetScale(0);
    world.Advance(5);
    EXPECT_EQ(calls.size(), 1u) << "time scale 0 holds timed calls";
    engine::Time::SetScale(1);
    // Both remaining calls fall due within this advance. They run by due time, not in the order
    // they were asked for, since "two" was requested first.
    world.Advance(2.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"zero", "one", "two"}));
    world.Advance(5);
    EXPECT_EQ(calls.size(), 3u);

    object.SetActive(false);
    // Unlike StartRoutine, CallAfter accepts a request on an inactive object and the call still
    // runs.
    host.CallAfter(0.5, [&] { calls.push_back("while inactive"); });
    const auto cancelled = host.CallAfter(0.5, [&] { calls.push_back("cancelled"); });
    host.CancelCall(cancelled);
    world.Advance(1);
    EXPECT_EQ(calls.back(), "while inactive");

    // A pending call goes with its component, so the last entry stays the one from before.
    host.CallAfter(0.5, [&] { calls.push_back("after destroy"); });
    engine::Destroy(object);
    world.Advance(1);
    EXPECT_EQ(calls.back(), "while inactive");
}

namespace {

// Something a routine can wait on, the way it waits on a web request.
class Job : public engine::Object {
public:
    bool done = false;
    bool IsDone() const { return done; }
};

class JobOwner : public Component {
public:
    std::unique_ptr<Job> job = std::make_unique<Job>();
    bool resumed = false;

    // The expression *job is evaluated once, when the wait begins, so the routine stays tied to
    // that Job even if the pointer later holds another. The code after the wait uses this, so the
    // component must still exist then; the tests run the routine on the owner itself.
    Routine Wait() {
        co_await *job;
        resumed = true;
    }
};

}  // namespace

// A routine waits on a job that is replaced (a retry) or freed while it waits: it must never
// read the freed job; it ends, and says so.
TEST_F(RoutineTest, ARoutineWhoseAwaitedJobIsGoneEndsWithALogLine) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "freed");
        auto& owner = world.GetScene().CreateRoot("Owner").AddComponent<JobOwner>();
        owner.StartRoutine(owner.Wait());
        world.Step();
        if (replace) {
            // The new Job is built before the old one is freed, so the two cannot share an
            // address. It is marked done to show that the routine does not switch over to it:
            // resumed must stay false.
            owner.job = std::make_unique<Job>();
            owner.job->done = true;
        } else {
            owner.job.reset();
        }
        world.Step(2);
        EXPECT_FALSE(owner.resumed);
        EXPECT_EQ(world.GetScene().RoutineCount(), 0u);
        EXPECT_TRUE(world.Log().HasFragment("is gone; the routine ends"));
        // Removes this round's owner at once, so the next round starts without it.
        engine::DestroyNow(owner.Owner());
    }
}

TEST_F(RoutineTest, ARoutineResumesWhenItsJobIsDone) {
    auto& owner = world.GetScene().CreateRoot("Owner").AddComponent<JobOwner>();
    owner.StartRoutine(owner.Wait());
    // Steps alone do not end the wait; the routine resumes in the first step after done is set.
    world.Step(3);
    EXPECT_FALSE(owner.resumed);
    owner.job->done = true;
    world.Step();
    EXPECT_TRUE(owner.resumed);
}
