// Mixer: where every playing sound becomes the output, in float stereo at the device's rate.
//
// Threads. Two threads meet here: the main thread, and the one that calls Render (the
// device's own thread, or the main thread itself for a device without one).
//   - Calls marked "main thread" queue a command and update the main thread's view of the
//     channel at once, so a source reads back what it has just asked for.
//   - Render takes the queued commands, decodes and mixes in small blocks, and leaves a
//     report of every channel. Only one thread may render at a time.
//   - Sync (main thread, once a frame) takes the latest report into the view; between Syncs
//     the view holds still, so a frame sees one consistent state.
//   - Commands and reports meet under one mutex that is held only to swap lists, never while
//     decoding. Readers handed to the rendering side come back to the main thread to be
//     closed, so files are opened and closed on the main thread only.
//
// Clips of other rates are resampled by linear interpolation. A clip with more than two
// channels plays its first two. Gain changes apply from the next Render, without a ramp; the
// sum is not clipped (the device converts and clamps).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;
class ClipReader;

class Mixer {
public:
    using ChannelId = std::uint32_t;
    // One-shots beyond this many on a channel are dropped: each holds a decoder.
    static constexpr int kMaxOneShots = 16;

    struct ChannelView {
        bool playing = false;  // its clip started and has not stopped or ended; may be paused
        bool paused = false;
        std::int64_t position = 0;  // frame of the channel's clip
        int oneShots = 0;           // one-shots still sounding
    };

    explicit Mixer(int rate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int Rate() const { return rate_; }

    // Main thread. A channel plays one clip (play, pause, seek, loop) and any number of
    // one-shots over it; its gain, pause and stop apply to both.
    ChannelId AddChannel();
    void RemoveChannel(ChannelId channel);
    // Stops the channel and rewinds it to the start of `clip` (which may be empty).
    void SetClip(ChannelId channel, std::shared_ptr<const AudioClip> clip);
    // Plays the clip from the channel's position; clears a pause. Nothing without a clip.
    void Play(ChannelId channel);
    void Pause(ChannelId channel);
    void UnPause(ChannelId channel);
    // Stops the clip and the one-shots; the position goes back to 0.
    void Stop(ChannelId channel);
    // Moves to `frame` of the clip (clamped to it), playing or not.
    void Seek(ChannelId channel, std::int64_t frame);
    void SetGain(ChannelId channel, float gain);
    void SetLoop(ChannelId channel, bool loop);
    void SetIgnoreListener(ChannelId channel, bool ignore);
    void PlayOneShot(ChannelId channel, std::shared_ptr<const AudioClip> clip, float gain);
    // The listener's volume, applied to every channel that does not ignore it.
    void SetListenerGain(float gain);
    // The main thread's view of `channel`; a default view for an unknown one.
    ChannelView View(ChannelId channel) const;
    std::size_t ChannelCount() const { return channels_.size(); }
    // Takes the latest report into the views, closes returned readers and logs clips that
    // failed to decode.
    void Sync();

    // Rendering thread: writes `frames` frames of interleaved stereo to `out`.
    void Render(float* out, int frames);

private:
    struct Command;
    struct Voice;
    struct RenderChannel;
    struct Report {
        ChannelId channel;
        std::uint64_t appliedSeq;
        ChannelView view;
    };
    struct MainChannel {
        ChannelView view;
        std::shared_ptr<const AudioClip> clip;
        bool readerSent = false;  // the rendering side has a reader for `clip`
        std::uint64_t sentSeq = 0;
    };

    // Main thread.
    void Send(Command command);
    // A gain, loop or listener setting for a channel that exists (`kind` is a Command::Kind).
    void SendSetting(ChannelId channel, int kind, float value, bool flag);
    MainChannel* Find(ChannelId channel);

    // Rendering thread.
    void Apply(Command& command);
    RenderChannel* FindRendering(ChannelId channel);
    bool MixVoice(Voice& voice, float* out, int frames, float gain, bool loop);
    void Refill(Voice& voice, bool loop);
    void Retire(Voice& voice);
    void Publish();

    const int rate_;

    // Main thread only.
    std::unordered_map<ChannelId, MainChannel> channels_;
    ChannelId lastChannel_ = 0;
    std::uint64_t lastSeq_ = 0;
    std::vector<Report> syncReports_;

    // Shared, under mutex_.
    std::mutex mutex_;
    std::vector<Command> pending_;
    std::vector<Report> reports_;
    std::vector<std::unique_ptr<ClipReader>> retired_;
    std::vector<std::shared_ptr<const AudioClip>> failed_;

    // Rendering thread only.
    std::vector<Command> work_;
    std::vector<RenderChannel> rendering_;
    std::vector<std::unique_ptr<ClipReader>> toRetire_;
    std::vector<std::shared_ptr<const AudioClip>> toFail_;
    std::vector<Report> toReport_;
    float listenerGain_ = 1;
};

}  // namespace engine
