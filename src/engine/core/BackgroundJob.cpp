#include "engine/core/BackgroundJob.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace engine {
namespace {

// Counts over all jobs, so that a waiter need not know which job it waits for.
struct Jobs {
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t running = 0;
    std::uint64_t endedCount = 0;
};

Jobs& J() {
    static Jobs jobs;
    return jobs;
}

}  // namespace

BackgroundJob::BackgroundJob(std::function<void()> work) {
    {
        std::lock_guard lock(J().mutex);
        ++J().running;
    }
    thread_ = std::thread([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            // The owner reads the result it was given; a failed work leaves it unfilled.
        }
        done_.store(true, std::memory_order_release);
        Jobs& jobs = J();
        {
            std::lock_guard lock(jobs.mutex);
            --jobs.running;
            ++jobs.endedCount;
        }
        jobs.ended.notify_all();
    });
}

BackgroundJob::~BackgroundJob() {
    Wait();
}

void BackgroundJob::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::size_t BackgroundJob::Running() {
    std::lock_guard lock(J().mutex);
    return J().running;
}

bool BackgroundJob::WaitForAny(int milliseconds) {
    Jobs& jobs = J();
    std::unique_lock lock(jobs.mutex);
    if (jobs.running == 0) {
        return false;
    }
    const std::uint64_t seen = jobs.endedCount;
    return jobs.ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                               [&] { return jobs.endedCount != seen; });
}

}  // namespace engine
