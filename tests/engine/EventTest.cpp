#include <gtest/gtest.h>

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
