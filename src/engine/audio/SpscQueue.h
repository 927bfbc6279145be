// SpscQueue: a fixed-size queue between exactly one thread that pushes and one that pops,
// without locks or allocation after it is made: how the mixer's main thread hands commands to
// the thread that renders.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

template <class T, std::size_t Capacity>
class SpscQueue {
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0,
                  "the capacity must be a power of two");

public:
    // Pushing thread. False, leaving the queue as it was, when it is full.
    bool Push(const T& item) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == Capacity) {
            return false;
        }
        items_[head & (Capacity - 1)] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Popping thread. False when there is nothing to take.
    bool Pop(T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) {
            return false;
        }
        item = items_[tail & (Capacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> items_{};
    std::atomic<std::size_t> head_{0};  // items pushed
    std::atomic<std::size_t> tail_{0};  // items popped
};

}  // namespace engine
