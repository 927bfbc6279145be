// RandomUtils: the process-wide random engine and the random picks and shuffles drawn from it.
//
// State: the engine, seeded from std::random_device on first use; tests seed it.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "util/collections/CollectionUtils.h"

class RandomUtils {
public:
    RandomUtils() = delete;

    static std::mt19937& RandomEngine();
    static void SeedRandom(std::uint32_t seed);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int RandomRange(int minInclusive, int maxExclusive);

    // A uniformly drawn element; a null array logs "Empty array" only when `assertIndex`.
    template <class T>
    static T GetRandomArrayElement(const std::vector<T>* arr, bool assertIndex = true);
    // A uniformly drawn element; a null list always logs "Empty array".
    template <class T>
    static T GetRandomListElement(const std::vector<T>* arr);

    // In place: i from n down to 2, exchange element i - 1 with a uniformly drawn k in [0, i).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (std::size_t i = list.size(); i >= 2; --i) {
            const int k = RandomRange(0, static_cast<int>(i));
            CollectionUtils::Swap(list[static_cast<std::size_t>(k)], list[i - 1]);
        }
    }
};

template <class T>
T RandomUtils::GetRandomArrayElement(const std::vector<T>* arr, bool assertIndex) {
    if (arr == nullptr) {
        if (assertIndex) {
            engine::Log::Error("Empty array", "Utils");
        }
        return T{};
    }
    return CollectionUtils::GetArrayElement(arr, RandomRange(0, static_cast<int>(arr->size())),
                                            assertIndex);
}

template <class T>
T RandomUtils::GetRandomListElement(const std::vector<T>* arr) {
    if (arr == nullptr) {
        engine::Log::Error("Empty array", "Utils");
        return T{};
    }
    return CollectionUtils::GetListElement(arr, RandomRange(0, static_cast<int>(arr->size())),
                                           true);
}
