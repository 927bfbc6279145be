#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipReader.h"

namespace engine {
namespace {

// Frames decoded at a time for one sound: small enough that a render never waits on a long
// decode, large enough that the decoder is called rarely.
constexpr int kBlockFrames = 1024;

}  // namespace

struct Mixer::Command {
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
    ChannelId channel = 0;
    std::uint64_t seq = 0;
    std::int64_t frame = 0;
    float value = 0;
    bool flag = false;
    std::unique_ptr<ClipReader> reader = nullptr;
};

// One sound being read: its reader, a block of decoded frames and where it stands in them.
struct Mixer::Voice {
    std::unique_ptr<ClipReader> reader;
    std::vector<float> buffer;  // kBlockFrames + 1 frames: the current one, then what follows
    int channels = 1;
    int clipRate = 1;
    std::int64_t length = 0;    // frames in the clip
    int have = 0;               // frames in buffer
    int at = 0;                 // the current frame in buffer
    int phase = 0;              // between `at` and the next frame, in 1/rate_ steps
    std::int64_t position = 0;  // clip frame of `at`
    bool seekPending = true;    // the reader is not at `position` yet
    bool eof = false;
    bool failureSent = false;

    void Take(std::unique_ptr<ClipReader> newReader) {
        reader = std::move(newReader);
        const AudioClip& clip = *reader->Clip();
        channels = std::max(reader->Channels(), 1);
        clipRate = clip.Rate();
        length = clip.FrameCount();
        buffer.assign(static_cast<std::size_t>(kBlockFrames + 1) * channels, 0.f);
        seekPending = true;
        failureSent = false;
    }
};

struct Mixer::RenderChannel {
    ChannelId id = 0;
    std::uint64_t appliedSeq = 0;
    Voice main;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    bool ignoreListener = false;
    float gain = 1;
    struct OneShot {
        Voice voice;
        float gain;
    };
    std::vector<OneShot> oneShots;
};

Mixer::Mixer(int rate) : rate_(std::max(rate, 1)) {}

Mixer::~Mixer() = default;

// ---- Main thread ----

Mixer::MainChannel* Mixer::Find(ChannelId channel) {
    const auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

void Mixer::Send(Command command) {
    command.seq = ++lastSeq_;
    if (MainChannel* main = Find(command.channel)) {
        main->sentSeq = command.seq;
    }
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(command));
}

Mixer::ChannelId Mixer::AddChannel() {
    const ChannelId id = ++lastChannel_;
    channels_[id] = MainChannel{};
    Send({.kind = Command::Kind::Add, .channel = id});
    return id;
}

void Mixer::RemoveChannel(ChannelId channel) {
    if (channels_.erase(channel) == 0) {
        return;
    }
    Send({.kind = Command::Kind::Remove, .channel = channel});
}

void Mixer::SetClip(ChannelId channel, std::shared_ptr<const AudioClip> clip) {
    MainChannel* main = Find(channel);
    if (!main) {
        return;
    }
    main->clip = std::move(clip);
    main->readerSent = false;
    main->view.playing = false;
    main->view.paused = false;
    main->view.position = 0;
    Send({.kind = Command::Kind::SetClip, .channel = channel});
}

void Mixer::Play(ChannelId channel) {
    MainChannel* main = Find(channel);
    if (!main || !main->clip) {
        return;
    }
    Command command;
    command.kind = Command::Kind::Play;
    command.channel = channel;
    // The decoder opens at the first play, so a clip that only sits in a source (a menu
    // entry showing its length) holds no file open.
    if (!main->readerSent) {
        command.reader = main->clip->OpenReader();
        if (!command.reader) {
            return;
        }
        main->readerSent = true;
    }
    main->view.playing = true;
    main->view.paused = false;
    Send(std::move(command));
}

void Mixer::Pause(ChannelId channel) {
    if (MainChannel* main = Find(channel)) {
        main->view.paused = true;
        Send({.kind = Command::Kind::Pause, .channel = channel});
    }
}

void Mixer::UnPause(ChannelId channel) {
    if (MainChannel* main = Find(channel)) {
        main->view.paused = false;
        Send({.kind = Command::Kind::UnPause, .channel = channel});
    }
}

void Mixer::Stop(ChannelId channel) {
    if (MainChannel* main = Find(channel)) {
        main->view = ChannelView{};
        Send({.kind = Command::Kind::Stop, .channel = channel});
    }
}

void Mixer::Seek(ChannelId channel, std::int64_t frame) {
    MainChannel* main = Find(channel);
    if (!main) {
        return;
    }
    const std::int64_t length = main->clip ? main->clip->FrameCount() : 0;
    main->view.position = std::clamp<std::int64_t>(frame, 0, length);
    Send({.kind = Command::Kind::Seek, .channel = channel, .frame = main->view.position});
}

void Mixer::SendSetting(ChannelId channel, int kind, float value, bool flag) {
    if (Find(channel)) {
        Send({.kind = static_cast<Command::Kind>(kind),
              .channel = channel,
              .value = value,
              .flag = flag});
    }
}

void Mixer::SetGain(ChannelId channel, float gain) {
    SendSetting(channel, static_cast<int>(Command::Kind::Gain), gain, false);
}

void Mixer::SetLoop(ChannelId channel, bool loop) {
    SendSetting(channel, static_cast<int>(Command::Kind::Loop), 0, loop);
}

void Mixer::SetIgnoreListener(ChannelId channel, bool ignore) {
    SendSetting(channel, static_cast<int>(Command::Kind::IgnoreListener), 0, ignore);
}

void Mixer::PlayOneShot(ChannelId channel, std::shared_ptr<const AudioClip> clip, float gain) {
    MainChannel* main = Find(channel);
    if (!main || !clip || main->view.oneShots >= kMaxOneShots) {
        return;
    }
    Command command;
    command.kind = Command::Kind::OneShot;
    command.channel = channel;
    command.value = gain;
    command.reader = clip->OpenReader();
    if (!command.reader) {
        return;
    }
    ++main->view.oneShots;
    Send(std::move(command));
}

void Mixer::SetListenerGain(float gain) {
    Send({.kind = Command::Kind::ListenerGain, .value = gain});
}

Mixer::ChannelView Mixer::View(ChannelId channel) const {
    const auto it = channels_.find(channel);
    return it == channels_.end() ? ChannelView{} : it->second.view;
}

void Mixer::Sync() {
    std::vector<std::unique_ptr<ClipReader>> retired;
    std::vector<std::shared_ptr<const AudioClip>> failed;
    {
        std::lock_guard lock(mutex_);
        syncReports_.assign(reports_.begin(), reports_.end());
        retired.swap(retired_);
        failed.swap(failed_);
    }
    for (const Report& report : syncReports_) {
        MainChannel* main = Find(report.channel);
        // A report from before the channel's latest command would undo what the main thread
        // just asked for; the next one will include it.
        if (main && report.appliedSeq == main->sentSeq) {
            main->view = report.view;
        }
    }
    for (const auto& clip : failed) {
        clip->ReportDecodeFailure();
    }
    // `retired` closes its readers here, on the main thread.
}

// ---- Rendering thread ----

Mixer::RenderChannel* Mixer::FindRendering(ChannelId channel) {
    for (RenderChannel& c : rendering_) {
        if (c.id == channel) {
            return &c;
        }
    }
    return nullptr;
}

void Mixer::Retire(Voice& voice) {
    if (voice.reader) {
        toRetire_.push_back(std::move(voice.reader));
    }
}

void Mixer::Apply(Command& command) {
    using Kind = Command::Kind;
    if (command.kind == Kind::ListenerGain) {
        listenerGain_ = command.value;
        return;
    }
    if (command.kind == Kind::Add) {
        rendering_.emplace_back();
        rendering_.back().id = command.channel;
        rendering_.back().appliedSeq = command.seq;
        return;
    }
    RenderChannel* channel = FindRendering(command.channel);
    if (!channel) {
        if (command.reader) {
            toRetire_.push_back(std::move(command.reader));
        }
        return;
    }
    channel->appliedSeq = command.seq;
    switch (command.kind) {
        case Kind::Remove: {
            Retire(channel->main);
            for (auto& shot : channel->oneShots) {
                Retire(shot.voice);
            }
            const auto index = channel - rendering_.data();
            rendering_.erase(rendering_.begin() + index);
            break;
        }
        case Kind::SetClip:
            Retire(channel->main);
            channel->main.position = 0;
            channel->main.seekPending = true;
            channel->playing = false;
            channel->paused = false;
            break;
        case Kind::Play:
            if (command.reader) {
                Retire(channel->main);
                channel->main.Take(std::move(command.reader));
            }
            channel->playing = channel->main.reader != nullptr;
            channel->paused = false;
            break;
        case Kind::Pause:
            channel->paused = true;
            break;
        case Kind::UnPause:
            channel->paused = false;
            break;
        case Kind::Stop:
            channel->playing = false;
            channel->paused = false;
            channel->main.position = 0;
            channel->main.seekPending = true;
            for (auto& shot : channel->oneShots) {
                Retire(shot.voice);
            }
            channel->oneShots.clear();
            break;
        case Kind::Seek:
            // Only the last of several seeks in a row costs a decoder seek.
            channel->main.position = command.frame;
            channel->main.seekPending = true;
            break;
        case Kind::Gain:
            channel->gain = command.value;
            break;
        case Kind::Loop:
            channel->loop = command.flag;
            break;
        case Kind::IgnoreListener:
            channel->ignoreListener = command.flag;
            break;
        case Kind::OneShot: {
            RenderChannel::OneShot shot{Voice{}, command.value};
            shot.voice.Take(std::move(command.reader));
            shot.voice.position = 0;
            shot.voice.seekPending = false;
            channel->oneShots.push_back(std::move(shot));
            break;
        }
        case Kind::Add:
        case Kind::ListenerGain:
            break;
    }
}

void Mixer::Refill(Voice& voice, bool loop) {
    const int ch = voice.channels;
    float* buffer = voice.buffer.data();
    // Keep the current frame: the next one is interpolated against it. When the voice has
    // stepped past the buffer (a clip at more than twice the output rate), the frames it
    // stepped over are dropped from what is read next.
    int skip = 0;
    if (voice.at < voice.have) {
        std::memmove(buffer, buffer + static_cast<std::ptrdiff_t>(voice.at) * ch,
                     sizeof(float) * ch);
        voice.have = 1;
    } else {
        skip = voice.at - voice.have;
        voice.have = 0;
    }
    voice.at = 0;
    constexpr int kCapacity = kBlockFrames + 1;
    bool justWrapped = false;
    while (voice.have < kCapacity && !voice.eof) {
        float* to = buffer + static_cast<std::ptrdiff_t>(voice.have) * ch;
        const int got = voice.reader->Read(to, kCapacity - voice.have);
        if (got == 0) {
            // An empty clip would wrap forever.
            if (loop && !justWrapped && !voice.reader->Failed() && voice.reader->Seek(0)) {
                justWrapped = true;
                continue;
            }
            voice.eof = true;
            break;
        }
        justWrapped = false;
        const int drop = std::min(skip, got);
        if (drop > 0) {
            std::memmove(to, to + static_cast<std::ptrdiff_t>(drop) * ch,
                         sizeof(float) * static_cast<std::size_t>(got - drop) * ch);
            skip -= drop;
        }
        voice.have += got - drop;
    }
}

bool Mixer::MixVoice(Voice& voice, float* out, int frames, float gain, bool loop) {
    if (voice.seekPending) {
        voice.reader->Seek(voice.position);
        voice.have = 0;
        voice.at = 0;
        voice.phase = 0;
        voice.eof = false;
        voice.seekPending = false;
    }
    const int ch = voice.channels;
    const int step = voice.clipRate;
    const float toWeight = 1.0f / static_cast<float>(rate_);
    for (int i = 0;; ++i) {
        // Checked after each advance as well as before the first frame, so that an end on the
        // last frame of this render is reported now rather than one render later.
        if (voice.at + 1 >= voice.have) {
            Refill(voice, loop);
            if (voice.at >= voice.have) {
                return false;
            }
        }
        if (i == frames) {
            return true;
        }
        const float* a = voice.buffer.data() + static_cast<std::ptrdiff_t>(voice.at) * ch;
        const float* b = voice.at + 1 < voice.have ? a + ch : a;
        const float t = static_cast<float>(voice.phase) * toWeight;
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = ch > 1 ? a[1] + (b[1] - a[1]) * t : left;
        out[2 * i] += gain * left;
        out[2 * i + 1] += gain * right;
        // Exact stepping in whole numbers: clip frames advance by clipRate/rate_ per output
        // frame, so a clip lasts as long at any output rate.
        voice.phase += step;
        if (voice.phase >= rate_) {
            const int advance = voice.phase / rate_;
            voice.phase -= advance * rate_;
            voice.at += advance;
            voice.position += advance;
            if (loop && voice.length > 0 && voice.position >= voice.length) {
                voice.position %= voice.length;
            }
        }
    }
}

void Mixer::Render(float* out, int frames) {
    {
        std::lock_guard lock(mutex_);
        work_.swap(pending_);
    }
    for (Command& command : work_) {
        Apply(command);
    }
    work_.clear();

    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.f);
    for (RenderChannel& channel : rendering_) {
        if (channel.paused) {
            continue;
        }
        const float gain = channel.gain * (channel.ignoreListener ? 1.f : listenerGain_);
        Voice& main = channel.main;
        if (channel.playing && !MixVoice(main, out, frames, gain, channel.loop)) {
            // At its end a clip rewinds, ready to play again.
            channel.playing = false;
            main.position = 0;
            main.seekPending = true;
        }
        for (auto shot = channel.oneShots.begin(); shot != channel.oneShots.end();) {
            if (MixVoice(shot->voice, out, frames, gain * shot->gain, false)) {
                ++shot;
                continue;
            }
            if (shot->voice.reader->Failed()) {
                toFail_.push_back(shot->voice.reader->Clip());
            }
            Retire(shot->voice);
            shot = channel.oneShots.erase(shot);
        }
        if (main.reader && main.reader->Failed() && !main.failureSent) {
            main.failureSent = true;
            toFail_.push_back(main.reader->Clip());
        }
    }
    Publish();
}

void Mixer::Publish() {
    toReport_.clear();
    for (const RenderChannel& channel : rendering_) {
        ChannelView view;
        view.playing = channel.playing;
        view.paused = channel.paused;
        view.position = channel.main.position;
        view.oneShots = static_cast<int>(channel.oneShots.size());
        toReport_.push_back({channel.id, channel.appliedSeq, view});
    }
    std::lock_guard lock(mutex_);
    reports_.swap(toReport_);
    for (auto& reader : toRetire_) {
        retired_.push_back(std::move(reader));
    }
    toRetire_.clear();
    for (auto& clip : toFail_) {
        failed_.push_back(std::move(clip));
    }
    toFail_.clear();
}

}  // namespace engine
