// Mixer: where every playing sound becomes the output, in float stereo at the device's rate.
//
// Threads. Three threads meet here: the main thread; the one that calls Render (the device's
// own thread, or the main thread itself for a device without one); and the mixer's decoder
// thread (see MixerDecoder), started with the first streamed sound.
//   - Calls marked "main thread" update the main thread's view of the channel at once, so a
//     source reads back what it has just asked for, and queue a command on a fixed-size
//     lock-free queue (what does not fit waits on the main thread and follows at the next
//     call or Sync). Channels and sounds are made on the main thread and go over by pointer.
//   - Render takes the queued commands and mixes from memory only: a clip in memory is read in
//     place; a streamed clip from its sound's buffer, which the decoder fills ahead. Render
//     allocates nothing, takes no lock, touches no file and never waits: it wakes the decoder
//     when a buffer runs low, and a sound whose buffer is not filled in time (just after a
//     seek, on a busy machine) is silent for the rest of that block, its position holding.
//   - WaitForDecoder (rendering side, never in a device callback) takes the commands and waits
//     until every buffer holds what the next block needs. A device that renders on the main
//     thread calls it before each Render, so what it mixes is exact and never depends on how
//     fast the decoder ran.
//   - Render leaves a report of every channel. Sync (main thread, once a frame) takes the
//     latest into the view (between Syncs the view holds still, so a frame sees one consistent
//     state), and frees the sounds and channels that the renderer and the decoder have let go
//     of: files are opened and closed on the main thread only.
//   - Only one thread may render at a time.
//
// Clips of other rates are resampled by linear interpolation. A clip with more than two
// channels plays its first two. Gain changes apply from the next Render, without a ramp; the
// sum is not clipped (the device converts and clamps).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/SpscQueue.h"

namespace engine {

class AudioClip;
class MixerDecoder;

class Mixer {
public:
    using ChannelId = std::uint32_t;
    // One-shots beyond this many on a channel are dropped: each holds a sound, and a streamed
    // one a buffer and an open file.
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
    // Takes the latest report into the views, frees what the other threads are done with and
    // logs clips that failed to decode.
    void Sync();

    // Rendering thread, as a device's callback may: writes `frames` frames of interleaved
    // stereo to `out`.
    void Render(float* out, int frames);
    // Rendering thread, never in a device callback: takes the queued commands and waits until
    // every sound that plays has decoded what rendering the next `frames` frames takes (or
    // has reached its end). Returns how many of them to render at once: `frames`, unless a
    // clip's rate is so far above the output's that its buffer holds less.
    int WaitForDecoder(int frames);
    // Main thread, where the decoder has no thread of its own (the web page, whose device
    // renders on the main thread between frames): decodes ahead what the next blocks need.
    void DecodeAhead();

private:
    struct Voice;
    struct Cursor {
        std::int64_t position = 0;  // clip frame of the current frame
        int phase = 0;              // between it and the next, in 1/rate_ steps
        int skip = 0;  // streamed: frames stepped over before they were decoded, to drop
    };
    struct RenderChannel;
    struct Command {
        enum class Kind {
            Add,
            Remove,
            SetClip,
            Play,
            Pause,
            UnPause,
            Stop,
            Seek,
            Gain,
            Loop,
            IgnoreListener,
            OneShot,
            ListenerGain
        };
        Kind kind = Kind::Add;
        RenderChannel* channel = nullptr;  // not owned: the main thread frees it after Remove
        std::uint64_t seq = 0;
        std::int64_t frame = 0;
        float value = 0;
        bool flag = false;
        Voice* voice = nullptr;  // not owned: the main thread frees it once it is returned
    };
    struct MainChannel {
        ChannelView view;
        std::shared_ptr<const AudioClip> clip;
        bool voiceSent = false;  // the rendering side has a sound for `clip`
        std::uint64_t sentSeq = 0;
        std::unique_ptr<RenderChannel> render;
    };

    // Main thread. Sending for `main` (if any) marks the command as its latest.
    void Send(MainChannel* main, Command command);
    void Flush();
    // A gain, loop or listener setting for a channel that exists.
    void SendSetting(ChannelId channel, Command::Kind kind, float value, bool flag);
    MainChannel* Find(ChannelId channel);
    // A sound for `clip` from `start`, kept until it is returned; nullptr when a streamed file
    // can no longer be opened.
    Voice* MakeVoice(const std::shared_ptr<const AudioClip>& clip, std::int64_t start, bool wraps);
    void TakeReports();
    void FreeReturned();

    // Rendering thread.
    void TakeCommands();
    void Apply(const Command& command);
    void Unlink(RenderChannel& channel);
    void Return(Voice* voice);
    void StartOver(Voice& voice, std::int64_t frame);
    bool MixVoice(Voice& voice, Cursor& cursor, float* out, int frames, float gain, bool loop);
    void Rewind(Voice& voice, Cursor& cursor);
    bool Decoded(Voice& voice, const Cursor& cursor, int frames);
    int FramesHeld(const Voice& voice, const Cursor& cursor) const;
    template <class Visit>
    void ForEachStreamToMix(Visit visit);
    void Publish();

    const int rate_;
    std::unique_ptr<MixerDecoder> decoder_;  // stopped first when the mixer goes

    static constexpr std::size_t kQueuedCommands = 1024;
    SpscQueue<Command, kQueuedCommands> commands_;
    // A report of every channel after each Render: its fields are written while this is odd.
    std::atomic<std::uint32_t> reportSeq_{0};

    // Main thread only.
    std::unordered_map<ChannelId, MainChannel> channels_;
    ChannelId lastChannel_ = 0;
    std::uint64_t lastSeq_ = 0;
    std::deque<Command> backlog_;                          // commands that did not fit yet
    std::vector<std::unique_ptr<Voice>> voices_;           // handed over, until returned
    std::vector<std::unique_ptr<RenderChannel>> removed_;  // until the renderer lets go
    struct Report {
        MainChannel* main;
        std::uint64_t appliedSeq;
        ChannelView view;
    };
    std::vector<Report> reports_;

    // Rendering thread only: the channels in the order they were added.
    RenderChannel* first_ = nullptr;
    RenderChannel* last_ = nullptr;
    float listenerGain_ = 1;
};

}  // namespace engine
