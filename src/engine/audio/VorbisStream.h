// VorbisStream: an Ogg Vorbis file decoded a block at a time with libvorbisfile.
//
// Opening reads the headers and finds the stream's length from its last page, so a clip knows
// its length without decoding; Read decodes only what it is asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/ClipReader.h"

struct OggVorbis_File;

namespace engine {

class VorbisStream : public ClipReader {
public:
    // Opens `file`; nullptr, with the reason in `error`, when it is not an Ogg Vorbis file
    // that can be sought.
    static std::unique_ptr<VorbisStream> Open(const std::filesystem::path& file,
                                              std::string& error);
    // True when the file ends with a whole Ogg page that closes the stream. A file cut short
    // (an interrupted copy or download) still opens and decodes up to the cut, so opening
    // alone does not tell.
    static bool EndsCleanly(const std::filesystem::path& file);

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

    std::unique_ptr<OggVorbis_File> file_;
    int channels_ = 0;
    int rate_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace engine
