// VorbisStream: an Ogg Vorbis file decoded a block at a time with libvorbisfile.
//
// Opening reads the headers and finds the stream's length from its last page; Read decodes only
// what it is asked for. (A clip learns its length from OggProbe, which sets up no decoder.)
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/ClipReader.h"
#include "engine/audio/OggProbe.h"

struct OggVorbis_File;

namespace engine {

class VorbisStream : public ClipReader {
public:
    // Opens `file`; nullptr, with the reason in `error`, when it is not an Ogg Vorbis file
    // that can be sought.
    static std::unique_ptr<VorbisStream> Open(const std::filesystem::path& file,
                                              std::string& error);
    // The same, from a file already open at any position, which the stream then owns (and
    // closes, whether it opens or not).
    static std::unique_ptr<VorbisStream> Open(OggProbe::FilePtr file, std::string& error);

    ~VorbisStream() override;
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int Channels() const override { return channels_; }
    int Rate() const { return rate_; }
    std::int64_t FrameCount() const { return frames_; }

    int Read(float* out, int frames) override;
    bool Seek(std::int64_t frame) override;

private:
    VorbisStream();
    // Takes what ov_open* gave (`opened`) and checks the stream for a clip.
    static std::unique_ptr<VorbisStream> Finish(std::unique_ptr<VorbisStream> stream, int opened,
                                                std::string& error);

    std::unique_ptr<OggVorbis_File> file_;
    int channels_ = 0;
    int rate_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace engine
