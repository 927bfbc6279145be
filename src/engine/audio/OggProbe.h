// OggProbe: what a list needs to know of an Ogg Vorbis file (its length, rate and channels)
// read from its first pages and its last page, without setting up a decoder.
//
// A menu shows the length of every track it lists, in the frame it opens; setting up
// libvorbisfile for each of them costs most of that frame. The probe reads the headers and
// the first audio page from the front of the file and the last pages from its end, walks the
// setup header only far enough to tell each packet's block size, and works the length out as
// libvorbisfile does. Where it cannot be sure that it agrees with libvorbisfile (several
// streams, chained or interleaved; headers that it does not follow; a stream with no last
// granule) it says Undecided, and the caller asks libvorbisfile through the file that the
// probe has open, so a file is opened once whichever way it is read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace engine {

class OggProbe {
public:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

    enum class Result {
        Known,      // channels, rate and frames are libvorbisfile's
        Undecided,  // ask libvorbisfile: the file is still open, in `file`
        Unreadable  // the file cannot be opened or read at all
    };

    Result result = Result::Unreadable;
    int channels = 0;
    int rate = 0;
    std::int64_t frames = 0;
    // The file ends with a whole Ogg page that closes its stream (see VorbisStream::EndsCleanly);
    // known whenever the file could be read.
    bool endsCleanly = false;
    // Open whenever the file could be opened; at no particular position.
    FilePtr file;

    static OggProbe Read(const std::filesystem::path& path);
};

}  // namespace engine
