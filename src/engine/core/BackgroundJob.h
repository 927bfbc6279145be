// BackgroundJob: one piece of work run on a thread of its own, for work too long for a frame
// (reading a downloaded table of megabytes, say). The owner starts it, polls Done() once a
// frame and picks up the result on the main thread; the work itself must touch no Ref handle,
// scene object or other main-thread state, only what it was handed.
//
// The job's thread is always joined: by Wait(), or by the destructor, which waits for the work
// to end. Nothing is ever detached, so a job dies with its owner (a reset, a scene change).
//
// Runs that wait on outside work without a frame rate to keep (a script's settle) block in
// WaitForAny() instead of stepping frames while a job runs.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>

namespace engine {

class BackgroundJob {
public:
    // Starts `work` at once on a new thread. An exception that leaves `work` is caught and
    // ends the job as done (the owner sees whatever the work left).
    explicit BackgroundJob(std::function<void()> work);
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // The work has ended; what it wrote is then visible to the caller.
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Blocks until the work has ended.
    void Wait();

    // Jobs started and not ended yet, process-wide.
    static std::size_t Running();
    // Blocks until some job ends or `milliseconds` pass; true when one ended meanwhile. False
    // at once when none runs.
    static bool WaitForAny(int milliseconds);

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace engine
