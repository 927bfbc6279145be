#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/VoiceBuffer.h"

using engine::VoiceBuffer;

namespace {

// Writes frames numbered from `first` (each frame's two samples are its number and its
// negative) until the buffer is full or `count` are written.
int WriteFrames(VoiceBuffer& buffer, int first, int count) {
    int written = 0;
    while (written < count) {
        int room = 0;
        float* to = buffer.WriteSpace(room);
        room = std::min(room, count - written);
        if (room == 0) {
            break;
        }
        for (int i = 0; i < room; ++i) {
            to[2 * i] = static_cast<float>(first + written + i);
            to[2 * i + 1] = -static_cast<float>(first + written + i);
        }
        buffer.Commit(room);
        written += room;
    }
    return written;
}

TEST(VoiceBufferTest, FramesComeInOrderAcrossTheRingsEnd) {
    VoiceBuffer buffer(2, 8, 0);
    bool ended = true;
    EXPECT_EQ(buffer.Available(ended), 0) << "nothing before the writer has started";
    EXPECT_FALSE(ended);
    std::int64_t start = -1;
    ASSERT_TRUE(buffer.TakeRestart(start));
    EXPECT_EQ(start, 0);
    EXPECT_FALSE(buffer.TakeRestart(start)) << "once";

    EXPECT_EQ(WriteFrames(buffer, 0, 100), 8) << "full at its capacity";
    int next = 0;
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(buffer.Available(ended), 8) << "topped up after each read";
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(buffer.Frame(i)[0], static_cast<float>(next + i));
            ASSERT_EQ(buffer.Frame(i)[1], -static_cast<float>(next + i));
        }
        buffer.Consume(5);
        next += 5;
        WriteFrames(buffer, next + 3, 5);
    }
    buffer.End();
    EXPECT_EQ(buffer.Available(ended), 8);
    EXPECT_TRUE(ended);
}

TEST(VoiceBufferTest, AStartOverDropsWhatWasBufferedAndFreesItsRoomAtOnce) {
    VoiceBuffer buffer(2, 8, 0);
    std::int64_t start = 0;
    buffer.TakeRestart(start);
    WriteFrames(buffer, 0, 8);
    buffer.End();
    bool ended = false;
    ASSERT_EQ(buffer.Available(ended), 8);

    buffer.Restart(500);
    buffer.Restart(1000);  // only the latest counts
    EXPECT_EQ(buffer.Available(ended), 0) << "the old frames are gone at once";
    EXPECT_FALSE(ended) << "the old start's end is not the new one's";
    ASSERT_TRUE(buffer.TakeRestart(start));
    EXPECT_EQ(start, 1000);
    EXPECT_FALSE(buffer.Ended());
    // Before the reader looks again, the whole ring is the writer's: a sound paused after a
    // seek still gets decoded ahead.
    EXPECT_EQ(WriteFrames(buffer, 1000, 100), 8);
    EXPECT_EQ(buffer.Available(ended), 8);
    EXPECT_EQ(buffer.Frame(0)[0], 1000.f);
    EXPECT_EQ(buffer.Frame(7)[0], 1007.f);
}

}  // namespace
