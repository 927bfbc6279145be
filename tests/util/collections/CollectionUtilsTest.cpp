/*
 * Exercises element access, iteration and swapping on vectors through Utils. The access tests pair
 * each returned value with the error lines it leaves in the fixture's log capture, so a test
 * clears that capture before it counts a fresh set of lines. A failed access yields the type's
 * zero value, 0 or a null pointer, and does not throw.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "util/UtilsTestFixture.h"

namespace {

using CollectionUtilsTest = util_test::UtilsTest;

using engine::LogLevel;

TEST_F(CollectionUtilsTest, GetArrayElementChecksTheIndex) {
    const std::vector<int> numbers = {10, 20, 30};
    const std::vector<int> empty;
    struct Case {
        const std::vector<int>* arr;
        int index;
        int expected;
        const char* error;  // nullptr: no log line
    };
    // An index of 3 into three elements is the first one past the end. The last two rows show that
    // an empty vector and a null pointer give the same text, even though index 0 would also be out
    // of range.
    const Case cases[] = {
        {&numbers, 0, 10, nullptr},
        {&numbers, 2, 30, nullptr},
        {&numbers, 3, 0, "Index 3 is greater than array length: 3"},
        {&numbers, -1, 0, "Index is negative: -1"},
        {&empty, 0, 0, "Empty array"},
        {nullptr, 0, 0, "Empty array"},
    };
    // Each row runs twice: first with logging asked for, then through the list variant with
    // logging off, which must return the same value silently.
    for (const Case& c : cases) {
        log_.Clear();
        EXPECT_EQ(Utils::GetArrayElement(c.arr, c.index, true), c.expected) << c.index;
        if (c.error) {
            ASSERT_EQ(log_.Entries().size(), 1u) << c.error;
            EXPECT_EQ(log_.Count(c.error, LogLevel::Error), 1);
        } else {
            EXPECT_TRUE(log_.Entries().empty());
        }
        log_.Clear();
        EXPECT_EQ(Utils::GetListElement(c.arr, c.index, false), c.expected);
        EXPECT_TRUE(log_.Entries().empty()) << "logged without being asked: " << c.index;
    }
}

TEST_F(CollectionUtilsTest, ListAndTextureAccessKeepTheirOwnTexts) {
    int a = 1;
    const std::vector<int*> pointers = {&a};
    EXPECT_EQ(Utils::GetListElement(pointers, 0, true), &a);
    EXPECT_EQ(Utils::GetListElement(pointers, 1, true), nullptr);
    EXPECT_TRUE(log_.Has("Index 1 is greater than array length: 1"));

    log_.Clear();
    EXPECT_EQ(Utils::GetTextureArrayElement(&pointers, 0, true), &a);
    EXPECT_EQ(Utils::GetTextureArrayElement(&pointers, 1, true), nullptr);
    EXPECT_EQ(Utils::GetTextureArrayElement(&pointers, -2, true), nullptr);
    EXPECT_EQ(Utils::GetTextureArrayElement<int*>(nullptr, 0, true), nullptr);
    // Four calls leave three entries, because the valid index 0 logs nothing. Unlike the list text
    // above, the texture texts carry no index or length.
    ASSERT_EQ(log_.Entries().size(), 3u);
    EXPECT_EQ(log_.Entries()[0].text, "Index is greater than array length");
    EXPECT_EQ(log_.Entries()[1].text, "Index is negative");
    EXPECT_EQ(log_.Entries()[2].text, "Empty array");
}

TEST_F(CollectionUtilsTest, ForEachAndSwap) {
    std::vector<int> seen;
    Utils::ForEach(std::vector<int>{3, 1, 2}, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
    // The callback throws at the second element, 1, and the exception has to reach the caller
    // instead of being swallowed by the loop.
    EXPECT_THROW(Utils::ForEach(seen,
                                [](int v) {
                                    if (v == 1) {
                                        throw std::runtime_error("stop");
                                    }
                                }),
                 std::runtime_error);

    std::string a = "a";
    std::string b = "b";
    Utils::Swap(a, b);
    EXPECT_EQ(a + b, "ba");
}

}  // namespace
