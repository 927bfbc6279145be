/*
 * Keeps one generator for the process. Seeding and drawing both reach it through the same
 * accessor, so a seed governs the draws that follow.
 */
#include "util/collections/RandomUtils.h"

#include <chrono>
#include <exception>

std::mt19937& RandomUtils::RandomEngine() {
    static std::mt19937 engine = [] {
        try {
            std::random_device device;
            return std::mt19937(device());
        } catch (const std::exception&) {
            // No entropy source: the clock still varies from run to run.
            return std::mt19937(static_cast<std::uint32_t>(
                std::chrono::steady_clock::now().time_since_epoch().count()));
        }
    }();
    return engine;
}

void RandomUtils::SeedRandom(std::uint32_t seed) {
    RandomEngine().seed(seed);
}

int RandomUtils::RandomRange(int minInclusive, int maxExclusive) {
    // An empty vector's range (0, 0) gives 0 here, which the element access then rejects.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the - 1: (0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(RandomEngine());
}
