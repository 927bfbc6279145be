#include "engine/audio/Mixer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipReader.h"
#include "engine/audio/MixerDecoder.h"
#include "engine/audio/VoiceBuffer.h"

namespace engine {
namespace {

// Buffer frames, from the current one, that rendering `frames` frames reads: up to the
// current frame after them and the one after that.
std::int64_t FramesRead(int skip, int phase, int step, int rate, std::int64_t frames) {
    return skip + (phase + frames * step) / rate + 2;
}

enum class Step { Same, Up, Down };  // the clip's rate to the output's: equal, below, above

// Mixes `frames` output frames from clip frames that are all there and inside the clip, with
// nothing to check per frame: this is where nearly all of the mixing happens. `frameAt(d)`
// is the clip frame `d` after the current one. Returns how far the current frame moved.
// The sums are the frame-by-frame loop's to the bit.
template <bool kStereo, Step kStep, class FrameAt>
std::int64_t MixRun(FrameAt frameAt, int& phase, int step, int rate, float toWeight, float gain,
                    float* out, int frames) {
    std::int64_t d = 0;
    int p = phase;
    for (int i = 0; i < frames; ++i) {
        const float* a = frameAt(d);
        const float* b = frameAt(d + 1);
        const float t = static_cast<float>(p) * toWeight;
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = kStereo ? a[1] + (b[1] - a[1]) * t : left;
        out[2 * i] += gain * left;
        out[2 * i + 1] += gain * right;
        if constexpr (kStep == Step::Same) {
            ++d;
        } else if constexpr (kStep == Step::Up) {
            p += step;
            const bool carry = p >= rate;
            p -= carry ? rate : 0;
            d += carry ? 1 : 0;
        } else {
            p += step;
            const int advance = p / rate;
            p -= advance * rate;
            d += advance;
        }
    }
    phase = p;
    return d;
}

template <class FrameAt>
std::int64_t MixRunOf(bool stereo, FrameAt frameAt, int& phase, int step, int rate, float toWeight,
                      float gain, float* out, int frames) {
    const Step kind = step == rate ? Step::Same : step < rate ? Step::Up : Step::Down;
    const auto run = [&]<bool kStereo>() {
        switch (kind) {
            case Step::Same:
                return MixRun<kStereo, Step::Same>(frameAt, phase, step, rate, toWeight, gain, out,
                                                   frames);
            case Step::Up:
                return MixRun<kStereo, Step::Up>(frameAt, phase, step, rate, toWeight, gain, out,
                                                 frames);
            case Step::Down:
                break;
        }
        return MixRun<kStereo, Step::Down>(frameAt, phase, step, rate, toWeight, gain, out, frames);
    };
    return stereo ? run.template operator()<true>() : run.template operator()<false>();
}

}  // namespace

// One sound: a channel's clip, or a one-shot. Made on the main thread, read by the renderer
// (and a streamed one filled by the decoder), freed on the main thread once returned.
struct Mixer::Voice {
    std::shared_ptr<const AudioClip> clip;         // keeps frames read in place alive
    const float* samples = nullptr;                // a clip in memory: its frames
    std::unique_ptr<MixerDecoder::Stream> stream;  // a streamed clip: its frames decoded ahead
    int channels = 1;
    int clipRate = 1;
    std::int64_t length = 0;  // frames in the clip
    std::int64_t start = 0;   // where the stream began
    // In memory: the renderer is done with it. A stream tells for itself.
    std::atomic<bool> returned{false};
    bool failureReported = false;  // main thread

    bool Returned() const {
        return stream ? stream->Finished() : returned.load(std::memory_order_acquire);
    }
};

struct Mixer::RenderChannel {
    // Rendering thread.
    RenderChannel* next = nullptr;
    std::uint64_t appliedSeq = 0;
    Voice* main = nullptr;
    Cursor cursor;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    bool ignoreListener = false;
    float gain = 1;
    struct OneShot {
        Voice* voice = nullptr;
        float gain = 1;
        Cursor cursor;
    };
    std::array<OneShot, kMaxOneShots> oneShots{};
    int oneShotCount = 0;

    // Written by the renderer inside Mixer::reportSeq_, read by Sync.
    std::atomic<std::uint64_t> reportedSeq{0};
    std::atomic<std::int64_t> reportedPosition{0};
    std::atomic<int> reportedState{0};  // playing, paused, then the one-shots from bit 2
    // The renderer has let go of it: the main thread may free it.
    std::atomic<bool> gone{false};
};

Mixer::Mixer(int rate) : rate_(std::max(rate, 1)), decoder_(std::make_unique<MixerDecoder>()) {}

Mixer::~Mixer() {
    // The device no longer renders; once the decoder has stopped as well, this thread alone
    // is left to free what the others borrowed.
    decoder_.reset();
}

// ---- Main thread ----

Mixer::MainChannel* Mixer::Find(ChannelId channel) {
    const auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

void Mixer::Send(MainChannel* main, Command command) {
    command.seq = ++lastSeq_;
    if (main) {
        main->sentSeq = command.seq;
    }
    Flush();
    if (!backlog_.empty() || !commands_.Push(command)) {
        backlog_.push_back(command);
    }
}

void Mixer::Flush() {
    while (!backlog_.empty() && commands_.Push(backlog_.front())) {
        backlog_.pop_front();
    }
}

Mixer::Voice* Mixer::MakeVoice(const std::shared_ptr<const AudioClip>& clip, std::int64_t start,
                               bool wraps) {
    auto voice = std::make_unique<Voice>();
    voice->clip = clip;
    voice->clipRate = clip->Rate();
    voice->length = clip->FrameCount();
    voice->start = start;
    if (clip->Streams()) {
        std::unique_ptr<ClipReader> reader = clip->OpenReader();
        if (!reader) {
            return nullptr;
        }
        voice->channels = std::max(reader->Channels(), 1);
        voice->stream =
            std::make_unique<MixerDecoder::Stream>(std::move(reader), voice->length, start, wraps);
        decoder_->Add(*voice->stream);
    } else {
        voice->channels = clip->Channels();
        voice->samples = clip->Samples().data();
    }
    voices_.push_back(std::move(voice));
    return voices_.back().get();
}

Mixer::ChannelId Mixer::AddChannel() {
    const ChannelId id = ++lastChannel_;
    MainChannel& main = channels_[id];
    main.render = std::make_unique<RenderChannel>();
    Send(&main, {.kind = Command::Kind::Add, .channel = main.render.get()});
    return id;
}

void Mixer::RemoveChannel(ChannelId channel) {
    const auto it = channels_.find(channel);
    if (it == channels_.end()) {
        return;
    }
    Send(nullptr, {.kind = Command::Kind::Remove, .channel = it->second.render.get()});
    removed_.push_back(std::move(it->second.render));
    channels_.erase(it);
}

void Mixer::SetClip(ChannelId channel, std::shared_ptr<const AudioClip> clip) {
    MainChannel* main = Find(channel);
    if (!main) {
        return;
    }
    main->clip = std::move(clip);
    main->voiceSent = false;
    main->view.playing = false;
    main->view.paused = false;
    main->view.position = 0;
    Send(main, {.kind = Command::Kind::SetClip, .channel = main->render.get()});
}

void Mixer::Play(ChannelId channel) {
    MainChannel* main = Find(channel);
    if (!main || !main->clip) {
        return;
    }
    Command command{.kind = Command::Kind::Play, .channel = main->render.get()};
    // The sound is made at the first play, so a clip that only sits in a source (a menu entry
    // showing its length) holds no file open. It starts decoding where the channel stands.
    if (!main->voiceSent) {
        command.voice = MakeVoice(main->clip, main->view.position, true);
        if (!command.voice) {
            return;
        }
        main->voiceSent = true;
    }
    main->view.playing = true;
    main->view.paused = false;
    Send(main, command);
}

void Mixer::Pause(ChannelId channel) {
    if (MainChannel* main = Find(channel)) {
        main->view.paused = true;
        Send(main, {.kind = Command::Kind::Pause, .channel = main->render.get()});
    }
}

void Mixer::UnPause(ChannelId channel) {
    if (MainChannel* main = Find(channel)) {
        main->view.paused = false;
        Send(main, {.kind = Command::Kind::UnPause, .channel = main->render.get()});
    }
}

void Mixer::Stop(ChannelId channel) {
    if (MainChannel* main = Find(channel)) {
        main->view = ChannelView{};
        Send(main, {.kind = Command::Kind::Stop, .channel = main->render.get()});
    }
}

void Mixer::Seek(ChannelId channel, std::int64_t frame) {
    MainChannel* main = Find(channel);
    if (!main) {
        return;
    }
    const std::int64_t length = main->clip ? main->clip->FrameCount() : 0;
    main->view.position = std::clamp<std::int64_t>(frame, 0, length);
    Send(
        main,
        {.kind = Command::Kind::Seek, .channel = main->render.get(), .frame = main->view.position});
}

void Mixer::SendSetting(ChannelId channel, Command::Kind kind, float value, bool flag) {
    if (MainChannel* main = Find(channel)) {
        Send(main, {.kind = kind, .channel = main->render.get(), .value = value, .flag = flag});
    }
}

void Mixer::SetGain(ChannelId channel, float gain) {
    SendSetting(channel, Command::Kind::Gain, gain, false);
}

void Mixer::SetLoop(ChannelId channel, bool loop) {
    SendSetting(channel, Command::Kind::Loop, 0, loop);
}

void Mixer::SetIgnoreListener(ChannelId channel, bool ignore) {
    SendSetting(channel, Command::Kind::IgnoreListener, 0, ignore);
}

void Mixer::PlayOneShot(ChannelId channel, std::shared_ptr<const AudioClip> clip, float gain) {
    MainChannel* main = Find(channel);
    if (!main || !clip || main->view.oneShots >= kMaxOneShots) {
        return;
    }
    Voice* voice = MakeVoice(clip, 0, false);
    if (!voice) {
        return;
    }
    ++main->view.oneShots;
    Send(main, {.kind = Command::Kind::OneShot,
                .channel = main->render.get(),
                .value = gain,
                .voice = voice});
}

void Mixer::SetListenerGain(float gain) {
    Send(nullptr, {.kind = Command::Kind::ListenerGain, .value = gain});
}

Mixer::ChannelView Mixer::View(ChannelId channel) const {
    const auto it = channels_.find(channel);
    return it == channels_.end() ? ChannelView{} : it->second.view;
}

void Mixer::Sync() {
    Flush();
    TakeReports();
    FreeReturned();
}

void Mixer::TakeReports() {
    // The report is whole when no Render published while it was read. A Render publishes in
    // moments, so a few tries do; failing them, the views keep the last frame's.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::uint32_t before = reportSeq_.load(std::memory_order_acquire);
        if (before % 2 != 0) {
            continue;
        }
        reports_.clear();
        for (auto& [id, main] : channels_) {
            const RenderChannel& render = *main.render;
            const std::uint64_t seq = render.reportedSeq.load(std::memory_order_acquire);
            const std::int64_t position = render.reportedPosition.load(std::memory_order_acquire);
            const int state = render.reportedState.load(std::memory_order_acquire);
            reports_.push_back({&main, seq,
                                ChannelView{.playing = (state & 1) != 0,
                                            .paused = (state & 2) != 0,
                                            .position = position,
                                            .oneShots = state >> 2}});
        }
        if (reportSeq_.load(std::memory_order_relaxed) != before) {
            continue;
        }
        for (const Report& report : reports_) {
            // A report from before the channel's latest command would undo what the main
            // thread just asked for; the next one will include it.
            if (report.appliedSeq == report.main->sentSeq) {
                report.main->view = report.view;
            }
        }
        return;
    }
}

void Mixer::FreeReturned() {
    // Freeing a sound closes its file here, on the main thread.
    std::erase_if(voices_, [](const std::unique_ptr<Voice>& voice) {
        if (voice->stream && !voice->failureReported && voice->stream->Failed()) {
            voice->failureReported = true;
            voice->clip->ReportDecodeFailure();
        }
        return voice->Returned();
    });
    std::erase_if(removed_, [](const std::unique_ptr<RenderChannel>& channel) {
        return channel->gone.load(std::memory_order_acquire);
    });
}

// ---- Rendering thread ----

void Mixer::TakeCommands() {
    Command command;
    while (commands_.Pop(command)) {
        Apply(command);
    }
}

void Mixer::Return(Voice* voice) {
    if (!voice) {
        return;
    }
    // The last touch of the voice on this side.
    if (voice->stream) {
        voice->stream->Release();
        decoder_->Wake();
    } else {
        voice->returned.store(true, std::memory_order_release);
    }
}

void Mixer::StartOver(Voice& voice, std::int64_t frame) {
    if (voice.stream) {
        voice.stream->Buffer().Restart(frame);
        decoder_->Wake();
    }
}

void Mixer::Unlink(RenderChannel& channel) {
    RenderChannel* before = nullptr;
    for (RenderChannel* at = first_; at != &channel; at = at->next) {
        before = at;
    }
    (before ? before->next : first_) = channel.next;
    if (last_ == &channel) {
        last_ = before;
    }
}

void Mixer::Apply(const Command& command) {
    using Kind = Command::Kind;
    if (command.kind == Kind::ListenerGain) {
        listenerGain_ = command.value;
        return;
    }
    RenderChannel& channel = *command.channel;
    channel.appliedSeq = command.seq;
    switch (command.kind) {
        case Kind::Add:
            (last_ ? last_->next : first_) = &channel;
            last_ = &channel;
            break;
        case Kind::Remove:
            Unlink(channel);
            Return(channel.main);
            for (int i = 0; i < channel.oneShotCount; ++i) {
                Return(channel.oneShots[i].voice);
            }
            // The last touch: the main thread may free the channel from here on.
            channel.gone.store(true, std::memory_order_release);
            break;
        case Kind::SetClip:
            Return(channel.main);
            channel.main = nullptr;
            channel.cursor = Cursor{};
            channel.playing = false;
            channel.paused = false;
            break;
        case Kind::Play:
            if (command.voice) {
                Return(channel.main);
                channel.main = command.voice;
                channel.cursor.phase = 0;
                channel.cursor.skip = 0;
                // It was made where the main thread's view of the channel stood, which is
                // where the channel stands; this only guards against the two ever parting.
                if (command.voice->start != channel.cursor.position) {
                    StartOver(*command.voice, channel.cursor.position);
                }
            }
            channel.playing = channel.main != nullptr;
            channel.paused = false;
            break;
        case Kind::Pause:
            channel.paused = true;
            break;
        case Kind::UnPause:
            channel.paused = false;
            break;
        case Kind::Stop:
            channel.playing = false;
            channel.paused = false;
            channel.cursor = Cursor{};
            if (channel.main) {
                StartOver(*channel.main, 0);
            }
            for (int i = 0; i < channel.oneShotCount; ++i) {
                Return(channel.oneShots[i].voice);
            }
            channel.oneShotCount = 0;
            break;
        case Kind::Seek:
            channel.cursor = Cursor{.position = command.frame};
            if (channel.main) {
                StartOver(*channel.main, command.frame);
            }
            break;
        case Kind::Gain:
            channel.gain = command.value;
            break;
        case Kind::Loop:
            channel.loop = command.flag;
            break;
        case Kind::IgnoreListener:
            channel.ignoreListener = command.flag;
            break;
        case Kind::OneShot:
            // The main thread counts them too; this is only a guard.
            if (channel.oneShotCount < kMaxOneShots) {
                channel.oneShots[channel.oneShotCount++] = {command.voice, command.value, {}};
            } else {
                Return(command.voice);
            }
            break;
        case Kind::ListenerGain:
            break;
    }
}

bool Mixer::MixVoice(Voice& voice, Cursor& cursor, float* out, int frames, float gain, bool loop) {
    const std::int64_t length = voice.length;
    if (loop && length > 0 && cursor.position >= length) {
        cursor.position %= length;
    }
    VoiceBuffer* buffer = voice.stream ? &voice.stream->Buffer() : nullptr;
    bool ended = false;  // streamed: no frame follows the available ones
    const int available = buffer ? buffer->Available(ended) : 0;
    int at = cursor.skip;  // streamed: the buffer offset of the current frame
    const int ch = voice.channels;
    const int step = voice.clipRate;
    const float toWeight = 1.0f / static_cast<float>(rate_);
    bool sounding = true;
    for (int i = 0;; ++i) {
        // Checked after each advance as well as before the first frame, so that an end on the
        // last frame of this render is reported now rather than one render later. An empty
        // clip ends even when it loops.
        if (cursor.position >= length && (!loop || length == 0)) {
            sounding = false;
            break;
        }
        // As far as both frames of every step are decoded and inside the clip, the frames go
        // in one run; the edges (an end, a loop, a buffer running dry) frame by frame below.
        std::int64_t room = length - cursor.position - 2;
        if (buffer) {
            // ... and, in the ring, up to where it turns back to its start.
            room =
                std::min<std::int64_t>(room, std::min(available, at + buffer->InARow(at)) - at - 2);
        }
        if (i < frames && room >= 0) {
            const std::int64_t fit = ((room + 1) * rate_ - cursor.phase + step - 1) / step;
            const int run = static_cast<int>(std::min<std::int64_t>(fit, frames - i));
            std::int64_t moved = 0;
            const float* from = buffer ? buffer->Frame(at) : voice.samples + cursor.position * ch;
            if (ch == 1) {
                moved = MixRunOf(
                    false, [from](std::int64_t d) { return from + d; }, cursor.phase, step, rate_,
                    toWeight, gain, out + 2 * i, run);
            } else {
                moved = MixRunOf(
                    true, [from, ch](std::int64_t d) { return from + d * ch; }, cursor.phase, step,
                    rate_, toWeight, gain, out + 2 * i, run);
            }
            at += static_cast<int>(moved);
            cursor.position += moved;
            if (loop && length > 0 && cursor.position >= length) {
                cursor.position %= length;
            }
            i += run - 1;
            continue;
        }
        const float* a = nullptr;
        const float* b = nullptr;
        if (buffer) {
            if (at >= available) {
                sounding = !ended;  // its end, or not decoded yet
                break;
            }
            if (i == frames) {
                break;
            }
            a = buffer->Frame(at);
            // The decoder reads on into the clip's start after its end, which a clip that does
            // not loop does not play.
            if (!loop && cursor.position + 1 >= length) {
                b = a;
            } else if (at + 1 < available) {
                b = buffer->Frame(at + 1);
            } else if (ended) {
                b = a;
            } else {
                break;  // the next frame is not decoded yet
            }
        } else {
            if (i == frames) {
                break;
            }
            a = voice.samples + cursor.position * ch;
            const std::int64_t next = cursor.position + 1 < length ? cursor.position + 1
                                      : loop                       ? 0
                                                                   : cursor.position;
            b = voice.samples + next * ch;
        }
        const float t = static_cast<float>(cursor.phase) * toWeight;
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = ch > 1 ? a[1] + (b[1] - a[1]) * t : left;
        out[2 * i] += gain * left;
        out[2 * i + 1] += gain * right;
        // Exact stepping in whole numbers: clip frames advance by clipRate/rate_ per output
        // frame, so a clip lasts as long at any output rate.
        cursor.phase += step;
        if (cursor.phase >= rate_) {
            const int advance = cursor.phase / rate_;
            cursor.phase -= advance * rate_;
            at += advance;
            cursor.position += advance;
            if (loop && length > 0 && cursor.position >= length) {
                cursor.position %= length;
            }
        }
    }
    if (buffer) {
        // At the clip's end, its start (which the decoder reads on into) stays at the front
        // of the buffer, ready for a rewind. Frames stepped over before they were decoded are
        // dropped when they come.
        const auto overshoot =
            sounding ? 0 : static_cast<int>(std::max<std::int64_t>(cursor.position - length, 0));
        const int take = std::min(at - overshoot, available);
        buffer->Consume(take);
        cursor.skip = at - take;
        if (!ended && available - take < buffer->Capacity() / 2) {
            decoder_->Wake();
        }
    }
    return sounding;
}

void Mixer::Rewind(Voice& voice, Cursor& cursor) {
    cursor = Cursor{};
    if (voice.stream) {
        // The clip's start follows in the buffer, unless the stream ended there.
        bool ended = false;
        if (voice.stream->Buffer().Available(ended) == 0 && ended) {
            StartOver(voice, 0);
        }
    }
}

void Mixer::Render(float* out, int frames) {
    TakeCommands();
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(std::max(frames, 0)));
    for (RenderChannel* channel = first_; channel; channel = channel->next) {
        if (channel->paused) {
            continue;
        }
        const float gain = channel->gain * (channel->ignoreListener ? 1.f : listenerGain_);
        if (channel->playing &&
            !MixVoice(*channel->main, channel->cursor, out, frames, gain, channel->loop)) {
            // At its end a clip rewinds, ready to play again.
            channel->playing = false;
            Rewind(*channel->main, channel->cursor);
        }
        int kept = 0;
        for (int i = 0; i < channel->oneShotCount; ++i) {
            RenderChannel::OneShot& shot = channel->oneShots[i];
            if (MixVoice(*shot.voice, shot.cursor, out, frames, gain * shot.gain, false)) {
                channel->oneShots[kept++] = shot;
            } else {
                Return(shot.voice);
            }
        }
        channel->oneShotCount = kept;
    }
    Publish();
}

void Mixer::Publish() {
    // Odd while writing: Sync reads again when it saw a write in between.
    reportSeq_.fetch_add(1, std::memory_order_acq_rel);
    for (RenderChannel* channel = first_; channel; channel = channel->next) {
        channel->reportedSeq.store(channel->appliedSeq, std::memory_order_release);
        channel->reportedPosition.store(channel->cursor.position, std::memory_order_release);
        channel->reportedState.store(static_cast<int>(channel->playing) |
                                         static_cast<int>(channel->paused) << 1 |
                                         channel->oneShotCount << 2,
                                     std::memory_order_release);
    }
    reportSeq_.fetch_add(1, std::memory_order_release);
}

template <class Visit>
void Mixer::ForEachStreamToMix(Visit visit) {
    for (RenderChannel* channel = first_; channel; channel = channel->next) {
        if (channel->paused) {
            continue;
        }
        if (channel->playing && channel->main->stream) {
            visit(*channel->main, channel->cursor);
        }
        for (int i = 0; i < channel->oneShotCount; ++i) {
            if (channel->oneShots[i].voice->stream) {
                visit(*channel->oneShots[i].voice, channel->oneShots[i].cursor);
            }
        }
    }
}

// The most frames one block may render for FramesRead to fit in the voice's whole buffer.
int Mixer::FramesHeld(const Voice& voice, const Cursor& cursor) const {
    const std::int64_t capacity = voice.stream->Buffer().Capacity();
    const std::int64_t most =
        ((capacity - 2 - cursor.skip) * rate_ - cursor.phase) / std::max(voice.clipRate, 1);
    return static_cast<int>(std::clamp<std::int64_t>(most, 1, std::numeric_limits<int>::max()));
}

bool Mixer::Decoded(Voice& voice, const Cursor& cursor, int frames) {
    VoiceBuffer& buffer = voice.stream->Buffer();
    bool ended = false;
    const int available = buffer.Available(ended);
    const std::int64_t needed = std::min<std::int64_t>(
        FramesRead(cursor.skip, cursor.phase, voice.clipRate, rate_, frames), buffer.Capacity());
    return ended || available >= needed;
}

int Mixer::WaitForDecoder(int frames) {
    TakeCommands();
    if (frames <= 0) {
        return frames;
    }
    int piece = frames;
    ForEachStreamToMix([&](Voice& voice, const Cursor& cursor) {
        piece = std::min(piece, FramesHeld(voice, cursor));
    });
    decoder_->WaitUntil([&] {
        bool ready = true;
        ForEachStreamToMix([&](Voice& voice, const Cursor& cursor) {
            ready = ready && Decoded(voice, cursor, piece);
        });
        return ready;
    });
    return piece;
}

void Mixer::DecodeAhead() {
    decoder_->DecodeNow();
}

}  // namespace engine
