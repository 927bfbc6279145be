// The web page has one thread: a job's work runs at once, inside the constructor, and the owner
// finds it done at its first poll. The frame it starts in takes longer; nothing else changes.
#include "engine/core/BackgroundJob.h"

namespace engine {

BackgroundJob::BackgroundJob(std::function<void()> work) {
    try {
        work();
    } catch (...) {
        // The owner reads the result it was given; a failed work leaves it unfilled.
    }
    done_.store(true, std::memory_order_release);
}

BackgroundJob::~BackgroundJob() = default;

void BackgroundJob::Wait() {}

std::size_t BackgroundJob::Running() {
    return 0;
}

bool BackgroundJob::WaitForAny(int /*milliseconds*/) {
    return false;
}

}  // namespace engine
