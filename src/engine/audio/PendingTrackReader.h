// PendingTrackReader: reads a track whose sound is not in the resources yet.
//
// The web page brings only a stand-in of each spoken track (its headers and last page, so
// that a list knows every length at once); the whole file is fetched from beside the page the
// first time the track plays. A stand-in is marked by an empty file of its name plus
// ".remote". Until the fetch is done the reader is not Ready and the sound holds its place;
// then the file replaces its stand-in, and the reader reads it as any other, from the frame it
// was asked for. A fetch that fails ends the sound as a file that cannot be decoded would.
//
// Main thread only: it exists where the decoder runs on the main thread (the web page).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/ClipReader.h"

namespace engine {

class WebRequest;

class PendingTrackReader : public ClipReader {
public:
    static constexpr const char* kMarkerSuffix = ".remote";

    // A reader for `file` when it is a stand-in; nullptr when it is the whole file.
    static std::unique_ptr<PendingTrackReader> ForFile(const std::filesystem::path& file,
                                                       int channels);
    // Where the whole file of `file` is fetched from: beside the page's address (`page`),
    // under tracks/, at its path within the resources ("/Resources/English/WhatIf.ogg" is
    // tracks/English/WhatIf.ogg). Empty when `page` is not an http or https address.
    static std::string TrackAddress(const std::string& page, const std::filesystem::path& file);

    PendingTrackReader(std::filesystem::path file, std::string url, int channels);
    ~PendingTrackReader() override;

    int Read(float* out, int frames) override;
    bool Seek(std::int64_t frame) override;
    int Channels() const override { return channels_; }
    bool Ready() override;

private:
    std::filesystem::path file_;
    std::unique_ptr<WebRequest> request_;
    std::unique_ptr<ClipReader> whole_;  // once the file has come
    std::int64_t seekTo_ = 0;
    int channels_;
};

}  // namespace engine
