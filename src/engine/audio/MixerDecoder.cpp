#include "engine/audio/MixerDecoder.h"

#include <algorithm>
#include <utility>

#include "engine/audio/ClipReader.h"

namespace engine {
namespace {

// Frames decoded for one stream before the next gets its turn, so that a stream that has just
// started over does not wait behind another's whole buffer.
constexpr int kDecodeFrames = 2048;

}  // namespace

MixerDecoder::Stream::Stream(std::unique_ptr<ClipReader> reader, std::int64_t length,
                             std::int64_t start, bool wraps)
    : reader_(std::move(reader)),
      buffer_(reader_->Channels(), kBufferFrames, start),
      length_(length),
      wraps_(wraps) {}

MixerDecoder::Stream::~Stream() = default;

bool MixerDecoder::Stream::Decode(int most) {
    bool worked = false;
    std::int64_t frame = 0;
    if (buffer_.TakeRestart(frame)) {
        // A reader that cannot seek has failed, and the read below ends the stream.
        at_ = std::clamp<std::int64_t>(frame, 0, length_);
        // A sound that starts where its reader stands (a new one at the clip's start) needs no
        // seek, and a seek in a file costs about as much as decoding a second of it.
        if (at_ != readerAt_) {
            reader_->Seek(at_);
            readerAt_ = at_;
        }
        worked = true;
    }
    if (buffer_.Ended() || !reader_->Ready()) {
        return worked;
    }
    int room = 0;
    float* to = buffer_.WriteSpace(room);
    if (room == 0) {
        return worked;
    }
    if (at_ >= length_) {
        // An empty clip would wrap forever.
        if (!wraps_ || length_ == 0 || !reader_->Seek(0)) {
            End();
            return true;
        }
        at_ = 0;
        readerAt_ = 0;
    }
    // A cycle is exactly the clip's length, so the renderer can tell from its position alone
    // where the clip's start follows; a file that gives out sooner ends the stream there.
    const auto want = static_cast<int>(std::min<std::int64_t>(std::min(room, most), length_ - at_));
    const int got = reader_->Read(to, want);
    if (got == 0) {
        End();
        return true;
    }
    buffer_.Commit(got);
    at_ += got;
    readerAt_ = at_;
    return true;
}

void MixerDecoder::Stream::End() {
    if (reader_->Failed()) {
        failed_.store(true, std::memory_order_release);
    }
    buffer_.End();
}

MixerDecoder::~MixerDecoder() {
    if (thread_.joinable()) {
        stop_.store(true, std::memory_order_release);
        Wake();
        thread_.join();
    }
}

void MixerDecoder::Add(Stream& stream) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(&stream);
    }
    if (kOwnThread && !thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
    }
    Wake();
}

void MixerDecoder::TakeNewStreams() {
    std::lock_guard lock(mutex_);
    streams_.insert(streams_.end(), incoming_.begin(), incoming_.end());
    incoming_.clear();
}

void MixerDecoder::Run() {
    for (;;) {
        while (wake_.exchange(0, std::memory_order_acq_rel) == 0) {
            wake_.wait(0, std::memory_order_acquire);
        }
        // Round after round, a little of each stream, until every buffer is full or ended.
        bool busy = true;
        while (busy) {
            if (stop_.load(std::memory_order_acquire)) {
                return;
            }
            busy = Pass();
        }
    }
}

bool MixerDecoder::Pass() {
    TakeNewStreams();
    bool busy = false;
    for (std::size_t i = 0; i < streams_.size();) {
        Stream& stream = *streams_[i];
        if (stream.released_.load(std::memory_order_acquire)) {
            streams_[i] = streams_.back();
            streams_.pop_back();
            // The last touch: the owner may free it from here on.
            stream.finished_.store(true, std::memory_order_release);
            continue;
        }
        busy = stream.Decode(kDecodeFrames) || busy;
        ++i;
    }
    passes_.fetch_add(1, std::memory_order_acq_rel);
    passes_.notify_all();
    return busy;
}

}  // namespace engine
