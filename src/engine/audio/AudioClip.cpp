/*
 * Clips are made here from Ogg Vorbis files, sample buffers or a maker of readers, and each
 * playback gets a reader of its own. A file is probed first, and its length decides whether the
 * clip keeps just the path or is decoded whole into memory. OpenReader follows that choice:
 * samples in memory are read in place, while a streamed clip goes to its maker, a pending track or
 * a new decoder. A reader is handed the clip before it leaves, so the clip lives as long as the
 * reader does. Broken files give nullptr and are logged once per path until a reset.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <set>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/audio/OggProbe.h"
#include "engine/audio/PendingTrackReader.h"
#include "engine/audio/VorbisStream.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Files already reported as broken: a menu that loads the same clip every time it opens
// would otherwise repeat the line.
std::set<std::string>& ReportedFiles() {
    static std::set<std::string> files;
    return files;
}

const StaticReset kReset(ResetLayer::Engine, "AudioClip", [] { ReportedFiles().clear(); });

void ReportOnce(const std::filesystem::path& file, const std::string& problem) {
    // The path alone is the key, so a file already reported for one problem stays quiet about a
    // different one.
    if (ReportedFiles().insert(file.string()).second) {
        Log::Error("AudioClip: cannot " + problem + " " + file.string(), "Audio");
    }
}

// Reads a clip that sits in memory.
class SampleReader : public ClipReader {
public:
    // `channels` must be above zero, since the frame counts below divide by it; the clip factories
    // see to that for clips made in code.
    SampleReader(const std::vector<float>& samples, int channels)
        : samples_(samples), channels_(channels) {}

    int Read(float* out, int frames) override {
        const std::int64_t total = static_cast<std::int64_t>(samples_.size()) / channels_;
        // With 2500 frames in all and 2048 read, a request for 1024 gets 452, and the next one
        // gets 0, which marks the end.
        const int count = static_cast<int>(std::clamp<std::int64_t>(total - at_, 0, frames));
        // A clip that decoded to nothing has no sample buffer at all: memcpy must not see it.
        if (count > 0) {
            std::memcpy(out, samples_.data() + at_ * channels_,
                        sizeof(float) * static_cast<std::size_t>(count) * channels_);
        }
        at_ += count;
        return count;
    }
    bool Seek(std::int64_t frame) override {
        const std::int64_t total = static_cast<std::int64_t>(samples_.size()) / channels_;
        // A frame outside the clip is moved to the nearest end, so a seek cannot fail; after one
        // to `total` the next Read returns 0.
        at_ = std::clamp<std::int64_t>(frame, 0, total);
        return true;
    }
    int Channels() const override { return channels_; }

private:
    const std::vector<float>& samples_;  // the clip's, which the reader keeps alive
    int channels_;
    std::int64_t at_ = 0;
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    const auto file = Resources::FindFile(path, {".ogg"});
    if (!file) {
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip = FromRegularFile(*file);
    if (clip) {
        const std::size_t slash = path.rfind('/');
        // The clip arrives named after its file; the name the caller asked by replaces that, so
        // "English/WhatIf" gives "WhatIf".
        clip->name_ = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code the check does not throw: a path whose status cannot be read counts as
    // not found.
    if (!std::filesystem::is_regular_file(file, ec)) {
        ReportOnce(file, "find");
        return nullptr;
    }
    return FromRegularFile(file);
}

std::shared_ptr<AudioClip> AudioClip::FromRegularFile(const std::filesystem::path& file) {
    // The probe opens the file once; where it cannot tell the length, or the clip is short
    // enough to decode now, the decoder goes on through the same open file.
    OggProbe probe = OggProbe::Read(file);
    std::unique_ptr<VorbisStream> stream;
    if (probe.result != OggProbe::Result::Known) {
        std::string error;
        // The probe's open file is passed on when there is one; otherwise the decoder opens the
        // path itself and fills in the reason should that fail.
        stream = probe.file ? VorbisStream::Open(std::move(probe.file), error)
                            : VorbisStream::Open(file, error);
        if (!stream) {
            ReportOnce(file, "read (" + error + ")");
            return nullptr;
        }
    }
    // Tested after the decoder had its chance, so a file it cannot open is reported with the
    // decoder's own error and not as cut short.
    if (!probe.endsCleanly) {
        ReportOnce(file, "read (the file is cut short)");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = file.stem().string();
    clip->file_ = file;
    clip->channels_ = stream ? stream->Channels() : probe.channels;
    clip->rate_ = stream ? stream->Rate() : probe.rate;
    clip->frames_ = stream ? stream->FrameCount() : probe.frames;
    // Length() divides frames_ by rate_, so both must be set by now. At 48000 Hz, 240000 frames
    // are exactly 5 seconds and are decoded into memory; one frame more makes the clip stream.
    clip->streams_ = clip->Length() > kStreamAboveSeconds;
    // A decoder opened above for a long file is dropped here, because each reader opens its own.
    if (clip->streams_) {
        return clip;
    }
    if (!stream) {
        std::string error;
        stream = VorbisStream::Open(std::move(probe.file), error);
        if (!stream) {
            ReportOnce(file, "read (" + error + ")");
            return nullptr;
        }
    }
    // Short: decode it all now, and trust the decoded count over the header's.
    std::vector<float>& samples = clip->samples_;
    samples.resize(static_cast<std::size_t>(clip->frames_ + 1) * clip->channels_);
    std::int64_t have = 0;
    for (;;) {
        // A whole block must fit before each read, whatever length the header gave. For 3000
        // announced frames the buffer starts at 3001, and once 2048 are in, it grows to 3072.
        if (static_cast<std::size_t>(have + 1024) * clip->channels_ > samples.size()) {
            samples.resize(static_cast<std::size_t>(have + 1024) * clip->channels_);
        }
        const int got = stream->Read(samples.data() + have * clip->channels_, 1024);
        // Zero frames can mean the end or a failure; Failed() tells them apart after the loop.
        if (got == 0) {
            break;
        }
        have += got;
    }
    if (stream->Failed()) {
        ReportOnce(file, "decode");
        return nullptr;
    }
    // Cuts off the unused tail, so that the buffer holds `have` whole frames and agrees with the
    // frame count set below.
    samples.resize(static_cast<std::size_t>(have) * clip->channels_);
    samples.shrink_to_fit();
    clip->frames_ = have;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int rate) {
    assert(channels > 0 && rate > 0 && "a clip needs at least one channel and a rate");
    assert(interleaved.size() % static_cast<std::size_t>(channels) == 0 &&
           "samples must fill whole frames");
    // Where asserts are compiled out, bad input is mended: channels go up to 1 before the
    // remainder is taken, which would otherwise divide by zero, and an incomplete last frame is
    // dropped, so 7 samples of 2 channels keep 6.
    channels = std::max(channels, 1);
    interleaved.resize(interleaved.size() - interleaved.size() % channels);
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->rate_ = std::max(rate, 1);
    clip->frames_ = static_cast<std::int64_t>(interleaved.size()) / channels;
    clip->samples_ = std::move(interleaved);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromReaders(std::string name, int channels, int rate,
                                                  std::int64_t frames, ReaderMaker open) {
    assert(channels > 0 && rate > 0 && open && "a clip needs channels, a rate and readers");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = std::max(channels, 1);
    clip->rate_ = std::max(rate, 1);
    clip->frames_ = std::max<std::int64_t>(frames, 0);
    // Set whatever the length, even under the streaming threshold: samples_ stays empty, and
    // OpenReader must turn to `open_` instead.
    clip->streams_ = true;
    clip->open_ = std::move(open);
    return clip;
}

std::unique_ptr<ClipReader> AudioClip::OpenReader() const {
    std::unique_ptr<ClipReader> reader;
    if (!streams_) {
        reader = std::make_unique<SampleReader>(samples_, channels_);
    } else if (open_) {
        reader = open_();
        if (!reader) {
            return nullptr;
        }
    } else if (auto pending = PendingTrackReader::ForFile(file_, channels_)) {
        reader = std::move(pending);
    } else {
        std::string error;
        reader = VorbisStream::Open(file_, error);
        if (!reader) {
            ReportOnce(file_, "read (" + error + ")");
            return nullptr;
        }
    }
    // shared_from_this needs a shared_ptr that already owns the clip, which is how every factory
    // here makes it.
    reader->SetClip(shared_from_this());
    return reader;
}

void AudioClip::ReportDecodeFailure() const {
    // A clip made in code has no file, so its name stands in for the path; two such clips with one
    // name share a single report.
    ReportOnce(file_.empty() ? std::filesystem::path(name_) : file_, "decode");
}

}  // namespace engine
