#include "engine/audio/VoiceBuffer.h"

#include <algorithm>
#include <cassert>

namespace engine {

VoiceBuffer::VoiceBuffer(int channels, int capacity, std::int64_t start)
    : channels_(std::max(channels, 1)),
      capacity_(capacity),
      mask_(static_cast<std::uint64_t>(capacity) - 1),
      samples_(std::make_unique<float[]>(static_cast<std::size_t>(capacity) * channels_)),
      askedFrame_(start) {
    assert(capacity > 0 && (capacity & (capacity - 1)) == 0 &&
           "a voice buffer's capacity must be a power of two");
}

// ---- Reader ----

void VoiceBuffer::Restart(std::int64_t frame) {
    readerSynced_ = false;
    ++readerStart_;
    askedFrame_.store(frame, std::memory_order_relaxed);
    // Every frame read so far was read before this: the writer may overwrite them once it
    // sees the request.
    askedStart_.store(readerStart_, std::memory_order_release);
}

int VoiceBuffer::Available(bool& ended) {
    if (!readerSynced_) {
        if (answeredStart_.load(std::memory_order_acquire) != readerStart_) {
            ended = false;
            return 0;
        }
        // What lies before the start's first frame is from an earlier start: skip it.
        read_ = startIndex_.load(std::memory_order_relaxed);
        readCount_.store(read_, std::memory_order_release);
        readerSynced_ = true;
    }
    // Ended first: once the end shows, so do all the frames written before it.
    ended = endedStart_.load(std::memory_order_acquire) == readerStart_;
    return static_cast<int>(writeCount_.load(std::memory_order_acquire) - read_);
}

void VoiceBuffer::Consume(int frames) {
    read_ += static_cast<std::uint64_t>(frames);
    readCount_.store(read_, std::memory_order_release);
}

// ---- Writer ----

bool VoiceBuffer::TakeRestart(std::int64_t& frame) {
    const std::uint32_t asked = askedStart_.load(std::memory_order_acquire);
    if (asked == writerStart_) {
        return false;
    }
    // If the reader has asked again meanwhile, this may be the newer frame; it then waits for
    // the newer start, and the next call begins that at the same frame.
    frame = askedFrame_.load(std::memory_order_relaxed);
    writerStart_ = asked;
    startedAt_ = written_;
    writerEnded_ = false;
    startIndex_.store(startedAt_, std::memory_order_relaxed);
    answeredStart_.store(asked, std::memory_order_release);
    return true;
}

float* VoiceBuffer::WriteSpace(int& frames) {
    // Until the reader skips to the current start it has not moved its count past the frames
    // before it, but it reads none of them any more.
    const std::uint64_t read = std::max(readCount_.load(std::memory_order_acquire), startedAt_);
    const int free = capacity_ - static_cast<int>(written_ - read);
    const int slot = static_cast<int>(written_ & mask_);
    frames = std::min(free, capacity_ - slot);
    return samples_.get() + static_cast<std::ptrdiff_t>(slot) * channels_;
}

void VoiceBuffer::Commit(int frames) {
    written_ += static_cast<std::uint64_t>(frames);
    writeCount_.store(written_, std::memory_order_release);
}

void VoiceBuffer::End() {
    writerEnded_ = true;
    endedStart_.store(writerStart_, std::memory_order_release);
}

}  // namespace engine
