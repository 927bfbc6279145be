// VoiceBuffer: the frames of one streamed sound, decoded ahead, on their way from the mixer's
// decoder (the one writer) to the renderer (the one reader). A ring of interleaved float
// frames, without locks: either side may run at any moment and neither ever waits.
//
// The reader can ask for the sound to start over at another frame of its clip (a seek, a
// rewind). From then on the buffer reads as empty until the writer has started over, and what
// was written before is dropped, so the reader never sees a frame from before its request.
// The writer may end a start (the end of a clip that does not wrap, or a decode failure):
// the reader then knows that no frame follows those it can read.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

class VoiceBuffer {
public:
    // A ring of `capacity` frames (a power of two) of `channels` samples, starting at frame
    // `start` of the clip.
    VoiceBuffer(int channels, int capacity, std::int64_t start);
    VoiceBuffer(const VoiceBuffer&) = delete;
    VoiceBuffer& operator=(const VoiceBuffer&) = delete;

    int Channels() const { return channels_; }
    int Capacity() const { return capacity_; }

    // ---- Reader ----
    // Drops what is buffered and asks for the frames from `frame` of the clip on.
    void Restart(std::int64_t frame);
    // The frames ready to read, from the current one on; `ended` tells whether the writer has
    // written the last frame it will for this start.
    int Available(bool& ended);
    // Frame `offset` after the current one (offset < Available()).
    const float* Frame(int offset) const {
        return samples_.get() + static_cast<std::ptrdiff_t>((read_ + offset) & mask_) * channels_;
    }
    // Frames from `offset` after the current one that lie in a row in memory, before the
    // ring turns back to its start.
    int InARow(int offset) const {
        return capacity_ - static_cast<int>((read_ + static_cast<std::uint64_t>(offset)) & mask_);
    }
    // Done with the first `frames` frames (frames <= Available()).
    void Consume(int frames);

    // ---- Writer ----
    // True, with the frame to start from, when the reader has asked for a start over; the
    // buffer is then empty for the writer.
    bool TakeRestart(std::int64_t& frame);
    // Where the next frames go, and in `frames` how many fit there in a row (0 when full).
    float* WriteSpace(int& frames);
    // The first `frames` frames of WriteSpace are written.
    void Commit(int frames);
    // No frame follows those written, until the next start over.
    void End();
    bool Ended() const { return writerEnded_; }

private:
    const int channels_;
    const int capacity_;
    const std::uint64_t mask_;
    const std::unique_ptr<float[]> samples_;

    // Reader only.
    std::uint32_t readerStart_ = 1;  // the start it asked for last
    bool readerSynced_ = false;      // it has skipped to where that start begins
    std::uint64_t read_ = 0;         // frames read, over the buffer's life

    // Writer only.
    std::uint32_t writerStart_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t startedAt_ = 0;  // `written_` when the current start began
    bool writerEnded_ = false;

    // Shared. Starts are numbered: the reader asks for one, the writer answers when it has
    // begun it, and says when it has ended it. Frames are counted over the buffer's life.
    std::atomic<std::int64_t> askedFrame_;
    std::atomic<std::uint32_t> askedStart_{1};
    std::atomic<std::uint64_t> startIndex_{0};  // `written_` when the answered start began
    std::atomic<std::uint32_t> answeredStart_{0};
    std::atomic<std::uint32_t> endedStart_{0};
    std::atomic<std::uint64_t> writeCount_{0};
    std::atomic<std::uint64_t> readCount_{0};
};

}  // namespace engine
