/*
 * Checks that the end of a job reaches its waiters, whether they use WaitForAny, Wait or the job's
 * destruction. A gate holds the work back, so the states before its end can be checked without
 * relying on timing.
 */
#include "engine/core/BackgroundJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Work that runs until the test lets it go.
struct Gate {
    std::atomic<bool> open{false};
    void Pass() const {
        while (!open.load()) {
            std::this_thread::yield();
        }
    }
};

}  // namespace

TEST(BackgroundJobTest, WaitersSeeTheWorkEndAndItsResult) {
    EXPECT_FALSE(engine::BackgroundJob::WaitForAny(1000)) << "nothing runs: at once";
    Gate gate;
    int result = 0;
    engine::BackgroundJob job([&] {
        gate.Pass();
        result = 42;
    });
    EXPECT_EQ(engine::BackgroundJob::Running(), 1u);
    EXPECT_FALSE(job.Done());
    // A timeout of 0 only looks, and the gate is still shut.
    EXPECT_FALSE(engine::BackgroundJob::WaitForAny(0));
    gate.open = true;
    // WaitForAny may time out first, so Done decides. `result` is a plain int and is read only
    // after that.
    while (!job.Done()) {
        engine::BackgroundJob::WaitForAny(1000);
    }
    EXPECT_EQ(result, 42);
    EXPECT_EQ(engine::BackgroundJob::Running(), 0u);
}

// A job whose owner goes is joined, not left running; work that throws still ends the job.
TEST(BackgroundJobTest, AnOwnerThatGoesWaitsForTheWork) {
    std::atomic<int> ended{0};
    {
        Gate gate;
        auto job = std::make_unique<engine::BackgroundJob>([&] {
            gate.Pass();
            ++ended;
        });
        // Must come before the reset, which waits for the work and would otherwise never return.
        gate.open = true;
        job.reset();
        EXPECT_EQ(ended.load(), 1);
    }
    engine::BackgroundJob failing([] { throw std::runtime_error("no table"); });
    failing.Wait();
    EXPECT_TRUE(failing.Done());
    EXPECT_EQ(engine::BackgroundJob::Running(), 0u);
}
