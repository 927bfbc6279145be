/*
 * Subtracts a steady clock reading taken at construction from each later one, so every SystemClock
 * counts from its own zero.
 */
#include "engine/time/Clock.h"

#include <chrono>

namespace engine {
namespace {

double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SystemClock::SystemClock() : origin_(MonotonicSeconds()) {}

double SystemClock::Now() const {
    return MonotonicSeconds() - origin_;
}

}  // namespace engine
