/*
 * Decodes Ogg Vorbis through libvorbisfile into interleaved float samples. Both Open overloads
 * hand a new stream and the library's result code to Finish, which either turns the code into an
 * error text or fills in the channel count, rate and length that Read and Seek rely on. The
 * decoding position lives in the OggVorbis_File, so each Read goes on where the last Read or Seek
 * left it. Once failed_ is set, nothing here clears it: Read gives no more frames and Seek
 * refuses.
 */
#include "engine/audio/VorbisStream.h"

#include <algorithm>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace engine {
namespace {

const char* OpenError(int code) {
    switch (code) {
        case OV_EREAD:
            return "cannot be read";
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis file";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "damaged Vorbis headers";
        default:
            return "not a readable Ogg Vorbis file";
    }
}

// vorbisfile reports a gap in the data once and then goes on; a file that does nothing but
// that is as good as broken.
constexpr int kMaxHolesInARow = 64;

}  // namespace

// make_unique zeroes the struct. The destructor's ov_clear needs that when ov_fopen cannot open
// the path, since it then returns without touching the struct.
VorbisStream::VorbisStream() : file_(std::make_unique<OggVorbis_File>()) {}

VorbisStream::~VorbisStream() {
    ov_clear(file_.get());
}

std::unique_ptr<VorbisStream> VorbisStream::Open(const std::filesystem::path& file,
                                                 std::string& error) {
    std::unique_ptr<VorbisStream> stream(new VorbisStream());
    const int opened = ov_fopen(file.c_str(), stream->file_.get());
    return Finish(std::move(stream), opened, error);
}

std::unique_ptr<VorbisStream> VorbisStream::Open(OggProbe::FilePtr file, std::string& error) {
    if (!file || fseeko(file.get(), 0, SEEK_SET) != 0) {
        error = "cannot be read";
        return nullptr;
    }
    static const ov_callbacks kFileCallbacks = {
        [](void* to, std::size_t size, std::size_t count, void* from) {
            return std::fread(to, size, count, static_cast<std::FILE*>(from));
        },
        [](void* from, ogg_int64_t offset, int whence) {
            return fseeko(static_cast<std::FILE*>(from), static_cast<off_t>(offset), whence);
        },
        [](void* from) { return std::fclose(static_cast<std::FILE*>(from)); },
        [](void* from) { return static_cast<long>(ftello(static_cast<std::FILE*>(from))); },
    };
    std::unique_ptr<VorbisStream> stream(new VorbisStream());
    const int opened =
        ov_open_callbacks(file.get(), stream->file_.get(), nullptr, 0, kFileCallbacks);
    // A failed open does not call the close callback, so `file` keeps ownership and closes on
    // return. After a successful one ov_clear closes it, and keeping it here too would close it
    // twice.
    if (opened == 0) {
        file.release();  // closed with the stream, by ov_clear
    }
    return Finish(std::move(stream), opened, error);
}

std::unique_ptr<VorbisStream> VorbisStream::Finish(std::unique_ptr<VorbisStream> stream, int opened,
                                                   std::string& error) {
    if (opened != 0) {
        // A failed open has already cleared the struct, so the destructor has nothing to free.
        error = OpenError(opened);
        return nullptr;
    }
    const vorbis_info* info = ov_info(stream->file_.get(), -1);
    const ogg_int64_t frames = ov_pcm_total(stream->file_.get(), -1);
    // Rejecting here destroys an opened stream, so its file is closed by the destructor. The
    // length is negative when the library cannot tell it.
    if (!ov_seekable(stream->file_.get()) || !info || frames < 0) {
        error = "not a seekable Ogg Vorbis file";
        return nullptr;
    }
    if (info->channels < 1 || info->rate < 1) {
        error = "no audio channels";
        return nullptr;
    }
    stream->channels_ = info->channels;
    stream->rate_ = static_cast<int>(info->rate);
    stream->frames_ = frames;
    return stream;
}

int VorbisStream::Read(float* out, int frames) {
    int done = 0;
    int holes = 0;
    while (done < frames && !failed_) {
        float** pcm = nullptr;
        int link = 0;
        // May give fewer frames than asked, hence the loop. `pcm` points to one array per channel
        // in the decoder's own buffers, good only until the next call, so the samples are copied
        // out at once.
        const long got = ov_read_float(file_.get(), &pcm, frames - done, &link);
        if (got == OV_HOLE) {
            // 64 holes in a row are passed over and the 65th fails the stream; any decoded frames
            // start the count again.
            if (++holes > kMaxHolesInARow) {
                failed_ = true;
            }
            continue;
        }
        if (got < 0) {
            failed_ = true;
            break;
        }
        if (got == 0) {
            break;
        }
        holes = 0;
        // A chained file may change its layout from one link to the next; a clip keeps one.
        const vorbis_info* info = ov_info(file_.get(), link);
        if (!info || info->channels != channels_) {
            failed_ = true;
            break;
        }
        // Frames count per channel, samples do not: with 600 stereo frames done, the next block
        // starts at out + 1200.
        float* to = out + static_cast<std::ptrdiff_t>(done) * channels_;
        if (channels_ == 1) {
            std::memcpy(to, pcm[0], sizeof(float) * static_cast<std::size_t>(got));
        } else if (channels_ == 2) {
            const float* left = pcm[0];
            const float* right = pcm[1];
            for (long i = 0; i < got; ++i) {
                to[2 * i] = left[i];
                to[2 * i + 1] = right[i];
            }
        } else {
            for (long i = 0; i < got; ++i) {
                for (int c = 0; c < channels_; ++c) {
                    *to++ = pcm[c][i];
                }
            }
        }
        done += static_cast<int>(got);
    }
    return done;
}

bool VorbisStream::Seek(std::int64_t frame) {
    if (failed_) {
        return false;
    }
    // With 48000 frames, -5 goes to 0 and 50000 to 48000, the end, where Read returns 0.
    if (ov_pcm_seek(file_.get(), std::clamp<std::int64_t>(frame, 0, frames_)) != 0) {
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace engine
