// AllocationCount: counts the allocations and frees that the calling thread makes while it
// is alive. AllocationCount.cpp replaces the global operator new and delete for the whole of
// engine_tests to do so; other threads, and this one outside a count, are not counted.
//
//     testing_support::AllocationCount count;
//     mixer.Render(out, frames);
//     EXPECT_EQ(count.Total(), 0);
#pragma once

namespace testing_support {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    long News() const;
    long Deletes() const;
    long Total() const { return News() + Deletes(); }

private:
    long newsBefore_;
    long deletesBefore_;
    bool wasCounting_;
};

}  // namespace testing_support
