// AudioClip: a sound the app plays, loaded from an Ogg Vorbis resource or made in code.
//
// Length, channels and rate come from the file's headers, so listing every track of a menu
// decodes nothing. A clip longer than kStreamAboveSeconds stays on disk: each sound that plays
// it decodes its own way through the file, a block at a time. Shorter clips (clicks, jingles)
// are decoded once, into memory, when they load. A clip never changes after it is made, so it
// may be shared freely.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ClipReader.h"

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr double kStreamAboveSeconds = 5.0;

    // The clip at the resource path `path` ("English/WhatIf" finds English/WhatIf.ogg).
    // nullptr when there is no such resource (with no log line: callers decide how bad that
    // is) or when its file cannot be read (see FromFile).
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // The clip in `file`; nullptr when the file is missing, is not Ogg Vorbis or is cut short,
    // logged once per file for the whole run.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file);
    // A clip made in code from `interleaved` samples, `channels` of them a frame.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int rate);
    using ReaderMaker = std::function<std::unique_ptr<ClipReader>()>;
    // A clip of `frames` frames streamed, like a long file, from readers that `open` makes,
    // each at the clip's first frame (nullptr when it cannot): sound read as it plays, such
    // as a test's reader that watches how it is read.
    static std::shared_ptr<AudioClip> FromReaders(std::string name, int channels, int rate,
                                                  std::int64_t frames, ReaderMaker open);

    const std::string& Name() const { return name_; }
    // Seconds.
    double Length() const { return static_cast<double>(frames_) / rate_; }
    // Sample frames (one sample of every channel).
    std::int64_t FrameCount() const { return frames_; }
    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    bool Streams() const { return streams_; }
    // The file it came from; empty for clips made in code.
    const std::filesystem::path& File() const { return file_; }
    // A clip in memory: its decoded frames, interleaved, to read in place. Empty for a
    // streamed clip.
    const std::vector<float>& Samples() const { return samples_; }

    // A reader at the clip's first frame; nullptr when a streamed file can no longer be
    // opened (logged once per file).
    std::unique_ptr<ClipReader> OpenReader() const;

    // Logs, once per file, that the clip's data could not be decoded while it played. Main
    // thread.
    void ReportDecodeFailure() const;

private:
    // FromFile for a file already known to be a regular one (Load found it so): opening a
    // list of tracks then asks the file system once less a track.
    static std::shared_ptr<AudioClip> FromRegularFile(const std::filesystem::path& file);

    AudioClip() = default;

    std::string name_;
    std::filesystem::path file_;
    int channels_ = 1;
    int rate_ = 1;
    std::int64_t frames_ = 0;
    bool streams_ = false;
    std::vector<float> samples_;  // interleaved; empty for streamed clips
    ReaderMaker open_;            // for a clip streamed from made readers
};

}  // namespace engine
