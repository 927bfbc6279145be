#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

TEST(EventTest, RaisesASnapshotAndLetsHandlersRemoveThemselves) {
    engine::Event<int> event;
    std::vector<int> seen;
    engine::EventToken self;
    engine::EventToken second;
    self = event.Add([&](int v) {
        seen.push_back(v);
        event.Remove(self);
        event.Add([&](int w) { seen.push_back(100 + w); });  // joins from the next raise on
    });
    second = event.Add([&](int v) { seen.push_back(10 + v); });
    event.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 11}));
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 11, 12, 102}));
}

TEST(EventTest, AHandlerRemovedDuringARaiseIsNotCalledLater) {
    engine::Event<> event;
    int calls = 0;
    engine::EventToken victim;
    event.Add([&] { event.Remove(victim); });
    victim = event.Add([&] { ++calls; });
    event.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, ScopedConnectionsDisconnectAndMayOutliveTheEvent) {
    int calls = 0;
    engine::ScopedConnection outliving;
    {
        engine::Event<> event;
        {
            engine::ScopedConnection connection = event.Connect([&] { ++calls; });
            event.Raise();
            EXPECT_TRUE(event.HasSubscribers());
        }
        EXPECT_FALSE(event.HasSubscribers());
        event.Raise();
        outliving = event.Connect([&] { ++calls; });
    }
    EXPECT_FALSE(outliving.Connected());
    outliving.Disconnect();  // the event is gone; nothing happens
    EXPECT_EQ(calls, 1);
}

// Long lists let go of a shared event one entry after another; whatever the order, the rest
// keep being called and counted, and a removed handler lets go of what it holds at once.
TEST(EventTest, ManyRemovalsKeepTheRestAndFreeWhatTheRemovedHeld) {
    constexpr int kCount = 40;
    engine::Event<> event;
    std::vector<int> calls(kCount, 0);
    std::vector<engine::EventToken> tokens;
    std::vector<std::weak_ptr<int>> held;
    for (int i = 0; i < kCount; ++i) {
        auto resource = std::make_shared<int>(i);
        held.push_back(resource);
        tokens.push_back(event.Add([&calls, i, resource] { ++calls[i]; }));
    }
    // From the front, as a list clears; then from the back, and one twice.
    std::vector<int> removed;
    for (int i = 0; i < 25; ++i) {
        removed.push_back(i);
    }
    removed.insert(removed.end(), {39, 38, 30, 30});
    for (int i : removed) {
        event.Remove(tokens[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(held[static_cast<std::size_t>(i)].expired()) << "handler " << i;
    }
    EXPECT_EQ(event.Count(), static_cast<std::size_t>(kCount - 28));
    event.Raise();
    for (int i = 0; i < kCount; ++i) {
        const bool gone = std::find(removed.begin(), removed.end(), i) != removed.end();
        EXPECT_EQ(calls[static_cast<std::size_t>(i)], gone ? 0 : 1) << "handler " << i;
    }
    event.Add([] {});
    EXPECT_EQ(event.Count(), static_cast<std::size_t>(kCount - 27));
}
