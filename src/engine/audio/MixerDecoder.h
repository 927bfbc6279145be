// MixerDecoder: the mixer's own thread that decodes streamed sounds ahead of the renderer, so
// that rendering never waits on a file or a decoder.
//
// Each streamed sound is a Stream: its clip's reader and the VoiceBuffer it fills. The main
// thread makes a stream, keeps it, and adds it here; the renderer reads its buffer and
// releases it when done; the decoder then lets go of it too, and the main thread frees it
// (closing the file) once Finished. The thread starts with the first stream and sleeps
// whenever every buffer is full or at its end, until it is woken: by a new stream, by a
// buffer that runs low, by a start over, or by a release.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/VoiceBuffer.h"

namespace engine {

class ClipReader;

class MixerDecoder {
public:
    // Frames a stream's buffer holds: about a third of a second at 48000 Hz, so a device
    // thread that pulls ahead of the main thread still finds sound decoded.
    static constexpr int kBufferFrames = 16384;

    class Stream {
    public:
        // `reader` at its clip's first frame; `length` frames in the clip. A stream that wraps
        // reads on from the clip's start after its end (a channel's clip, which may loop);
        // otherwise it ends there. Decoding begins at `start`.
        Stream(std::unique_ptr<ClipReader> reader, std::int64_t length, std::int64_t start,
               bool wraps);
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;

        // Rendering side, as the buffer's reader.
        VoiceBuffer& Buffer() { return buffer_; }
        // Rendering side: it will not touch the stream again.
        void Release() { released_.store(true, std::memory_order_release); }

        // Main thread: released, and let go of by the decoder: it may be freed.
        bool Finished() const { return finished_.load(std::memory_order_acquire); }
        // The clip's data could not be decoded: the stream ended there.
        bool Failed() const { return failed_.load(std::memory_order_acquire); }

    private:
        friend class MixerDecoder;
        // Decoder thread: starts over if asked, then decodes up to `most` frames. False when
        // there was nothing to do.
        bool Decode(int most);
        void End();

        std::unique_ptr<ClipReader> reader_;  // used by the decoder thread only
        VoiceBuffer buffer_;
        const std::int64_t length_;
        const bool wraps_;
        std::int64_t at_ = 0;        // decoder thread: the clip frame written next
        std::int64_t readerAt_ = 0;  // decoder thread: the frame the reader reads next
        std::atomic<bool> released_{false};
        std::atomic<bool> finished_{false};
        std::atomic<bool> failed_{false};
    };

    // The web page has one thread: there the decoding runs on the main thread, between frames
    // (DecodeNow) and in WaitUntil, instead of on a thread of the decoder's own.
#ifdef __EMSCRIPTEN__
    static constexpr bool kOwnThread = false;
#else
    static constexpr bool kOwnThread = true;
#endif

    MixerDecoder() = default;
    // Stops the thread. The streams stay their owners'.
    ~MixerDecoder();
    MixerDecoder(const MixerDecoder&) = delete;
    MixerDecoder& operator=(const MixerDecoder&) = delete;

    // Main thread: starts decoding `stream`, which its owner keeps until it is Finished.
    void Add(Stream& stream);
    // Any thread; never blocks: there is something new to do.
    void Wake() {
        if (wake_.exchange(1, std::memory_order_acq_rel) == 0) {
            wake_.notify_one();
        }
    }
    // Never in a device callback: waits until `ready()` holds, checking it again each time the
    // decoder has made a pass over its streams.
    template <class Ready>
    void WaitUntil(Ready ready) {
        if constexpr (!kOwnThread) {
            // A pass that finds nothing to do leaves nothing more to wait for.
            while (!ready() && Pass()) {
            }
            return;
        }
        for (;;) {
            const std::uint32_t seen = passes_.load(std::memory_order_acquire);
            if (ready()) {
                return;
            }
            Wake();
            passes_.wait(seen, std::memory_order_acquire);
        }
    }

    // Main thread, where there is no decoder thread: decodes until every buffer is full or at
    // its end, as the thread does each time it is woken.
    void DecodeNow() {
        while (Pass()) {
        }
    }

private:
    void Run();
    void TakeNewStreams();
    // One round over the streams, a little of each; false when none had anything to do.
    bool Pass();

    std::thread thread_;  // main thread: started by the first Add
    std::atomic<bool> stop_{false};
    // An int, so that waiting and waking are a futex where there is one: waking never blocks.
    std::atomic<int> wake_{0};
    std::atomic<std::uint32_t> passes_{0};

    std::mutex mutex_;  // for new streams, between the main thread and the decoder
    std::vector<Stream*> incoming_;

    std::vector<Stream*> streams_;  // decoder thread only
};

}  // namespace engine
