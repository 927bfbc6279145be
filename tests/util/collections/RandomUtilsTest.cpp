/*
 * Checks random picking and shuffling by drawing many times and collecting the distinct results in
 * sets. The fixture seeds the engine before each test, so the draws are repeatable. Picks from
 * nothing are judged by the value returned and by the log.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "util/UtilsTestFixture.h"

namespace {

using RandomUtilsTest = util_test::UtilsTest;

using engine::LogLevel;

TEST_F(RandomUtilsTest, RandomPicksStayInsideAndReachEveryElement) {
    const std::vector<std::string> names = {"a", "b", "c"};
    std::set<std::string> arrayPicks;
    std::set<std::string> listPicks;
    // With three names, the chance that 200 even draws miss one of them is negligible, so a
    // missing name points to a range that stops short.
    for (int i = 0; i < 200; ++i) {
        arrayPicks.insert(Utils::GetRandomArrayElement(&names));
        listPicks.insert(Utils::GetRandomListElement(&names));
    }
    EXPECT_EQ(arrayPicks, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(listPicks, arrayPicks);
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(RandomUtilsTest, RandomPicksFromNothing) {
    const std::vector<int> empty;
    EXPECT_EQ(Utils::GetRandomArrayElement<int>(nullptr, false), 0);
    EXPECT_TRUE(log_.Entries().empty());
    EXPECT_EQ(Utils::GetRandomArrayElement<int>(nullptr), 0);
    EXPECT_EQ(Utils::GetRandomArrayElement(&empty), 0);
    EXPECT_EQ(Utils::GetRandomListElement<int>(nullptr), 0);  // logs though it has no switch
    // Four calls give three lines, since the first one passed false.
    EXPECT_EQ(log_.Count("Empty array", LogLevel::Error), 3);
}

TEST_F(RandomUtilsTest, ShuffleReachesEveryOrderAndKeepsTheElements) {
    std::set<std::vector<int>> orders;
    // The list is rebuilt in each round, so each result is one shuffle of the same start order.
    // Three elements have 3! = 6 orders.
    for (int i = 0; i < 300; ++i) {
        std::vector<int> list = {0, 1, 2};
        Utils::Shuffle(list);
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 6u);  // every permutation, including the unchanged one

    std::vector<int> none;
    std::vector<int> one = {7};
    Utils::Shuffle(none);
    Utils::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> first(20);
    std::iota(first.begin(), first.end(), 0);
    std::vector<int> second = first;
    // The engine is seeded again before the second shuffle; without that it would continue from
    // where the first one left it and the two orders would differ.
    Utils::SeedRandom(99);
    Utils::Shuffle(first);
    Utils::SeedRandom(99);
    Utils::Shuffle(second);
    EXPECT_EQ(first, second);
    // Twenty sorted numbers from 0 to 19 with no equal neighbours must be exactly the numbers put
    // in, so nothing was lost or doubled.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first.front(), 0);
    EXPECT_EQ(first.back(), 19);
    EXPECT_TRUE(std::adjacent_find(first.begin(), first.end()) == first.end());
}

}  // namespace
