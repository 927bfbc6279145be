// The per-frame job queue.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "util/EditorCoroutineManagerOld.h"

using Queue = EditorCoroutineManagerOld;

namespace {

// Steps a headless world frame by frame to check a static job queue and the behaviour that pumps
// it. A job pairs a check with a continuation that runs once the check holds, and the
// continuations here mostly record a name in a shared list, so the list's contents show both order
// and timing. The queue is reached through static members, while its pump is an object found in
// the world's scene. Adding a job only queues it; stepping the world is what runs it.
class JobQueueTest : public ::testing::Test {
protected:
    std::vector<std::string> done;  // before the world: its teardown may still run jobs' parts
    testing_support::HeadlessWorld world;

    // The flag is read through the pointer at each check, so it must outlive the job; with null
    // the check holds at once.
    void AddJob(const std::string& name, const bool* ready = nullptr) {
        Queue::Add([ready] { return !ready || *ready; }, [this, name] { done.push_back(name); });
    }
};

}  // namespace

TEST_F(JobQueueTest, FinishesAtMostOneJobAFrameInOrder) {
    AddJob("first");
    AddJob("second");
    EXPECT_TRUE(done.empty());
    world.Step();
    EXPECT_EQ(done, (std::vector<std::string>{"first"}));
    world.Step();
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(Queue::jobs.empty());
}

TEST_F(JobQueueTest, AJobThatNeverHoldsBlocksTheOnesBehindIt) {
    bool ready = false;
    int laterChecks = 0;
    AddJob("slow", &ready);
    Queue::Add(
        [&] {
            ++laterChecks;
            return true;
        },
        [this] { done.push_back("later"); });
    world.Step(5);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(laterChecks, 0) << "a job's check waits for every job ahead of it";
    ready = true;
    // Two frames are needed even though both checks now hold: "slow" finishes in the first,
    // "later" in the second.
    world.Step(2);
    EXPECT_EQ(done, (std::vector<std::string>{"slow", "later"}));
}

TEST_F(JobQueueTest, ReusesOnePumpAndIdlesWhenEmpty) {
    AddJob("a");
    world.Step();
    const auto pump = Queue::customUpdateObject;
    ASSERT_TRUE(pump);
    EXPECT_FALSE(pump->customUpdate.HasSubscribers()) << "a drained queue calls nothing";

    // The kept pump had no subscriber after draining, so this takes its count from 0 to 1.
    AddJob("b");
    EXPECT_EQ(Queue::customUpdateObject, pump) << "no second pump";
    EXPECT_EQ(pump->customUpdate.Count(), 1u);
    world.Step();
    EXPECT_EQ(done.back(), "b");
    EXPECT_EQ(world.GetScene().FindObjectsOfType<CustomUpdateBehaviour>().size(), 1u);
}

TEST_F(JobQueueTest, AContinuationThatAddsAJobDoesNotRegisterTwice) {
    Queue::Add([] { return true; },
               [this] {
                   done.push_back("outer");
                   // Runs while the queue is still handling "outer"; a second subscription here
                   // would have the pump call the queue twice a frame.
                   AddJob("inner");
               });
    world.Step();
    EXPECT_EQ(Queue::customUpdateObject->customUpdate.Count(), 1u);
    world.Step();
    EXPECT_EQ(done, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(JobQueueTest, AFailingJobIsLoggedAndDropped) {
    Queue::Add([] { return true; }, [] { throw std::runtime_error("table broken"); });
    Queue::Add([]() -> bool { throw std::runtime_error("check broken"); }, [] {});
    AddJob("after");
    // One frame for each job: a throw from a continuation or a check uses up no more than its own
    // turn, so "after" still finishes.
    world.Step(3);
    EXPECT_EQ(done, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(world.Log().HasFragment("table broken"));
    EXPECT_TRUE(world.Log().HasFragment("check broken"));
}

TEST_F(JobQueueTest, OutsidePlayModeJobsOnlyQueue) {
    // Set before the job is added, since adding one in play mode can create the pump.
    world.Facts().playing = false;
    AddJob("queued");
    world.Step(3);
    EXPECT_FALSE(Queue::customUpdateObject);
    EXPECT_EQ(Queue::jobs.size(), 1u);
}

TEST(CustomUpdateBehaviourTest, CallsItsActionsEveryFrameInOrder) {
    std::vector<int> calls;
    testing_support::HeadlessWorld world;
    auto& behaviour = world.GetScene().CreateRoot("Pump").AddComponent<CustomUpdateBehaviour>();
    world.Step();  // no action: nothing happens
    behaviour.customUpdate.Add([&] { calls.push_back(1); });
    const auto second = behaviour.customUpdate.Add([&] { calls.push_back(2); });
    world.Step(2);
    // Two frames with both actions give 1, 2, 1, 2; the frame after this removal adds only 1.
    behaviour.customUpdate.Remove(second);
    world.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 1}));
}
