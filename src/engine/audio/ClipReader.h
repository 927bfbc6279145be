// ClipReader: reads a clip's sample frames in order, from memory or from its file.
//
// Each playing sound has a reader of its own. A reader is opened on the main thread, then
// used by exactly one thread at a time (the mixer's decoder thread, for a streamed clip) until
// it is handed back, to be closed on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

class AudioClip;

class ClipReader {
public:
    virtual ~ClipReader() = default;

    // Reads up to `frames` frames into `out`, interleaved, Channels() floats a frame. Returns
    // the frames read; 0 at the end of the clip, or when the data cannot be decoded (then
    // Failed() is true).
    virtual int Read(float* out, int frames) = 0;
    // Moves to `frame` (clamped to the clip); false when the data cannot be sought.
    virtual bool Seek(std::int64_t frame) = 0;
    virtual int Channels() const = 0;
    // False while the clip's data is still on its way (a track the web page fetches when it
    // first plays): the decoder then leaves the reader alone, and the sound holds its place.
    virtual bool Ready() { return true; }

    bool Failed() const { return failed_; }
    // The clip being read; empty for a reader opened straight on a file.
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

protected:
    bool failed_ = false;

private:
    std::shared_ptr<const AudioClip> clip_;
};

}  // namespace engine
