#include "engine/audio/VorbisStream.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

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

VorbisStream::VorbisStream() : file_(std::make_unique<OggVorbis_File>()) {}

VorbisStream::~VorbisStream() {
    ov_clear(file_.get());
}

std::unique_ptr<VorbisStream> VorbisStream::Open(const std::filesystem::path& file,
                                                 std::string& error) {
    std::unique_ptr<VorbisStream> stream(new VorbisStream());
    const int opened = ov_fopen(file.c_str(), stream->file_.get());
    if (opened != 0) {
        // A failed open has already cleared the struct, so the destructor has nothing to free.
        error = OpenError(opened);
        return nullptr;
    }
    const vorbis_info* info = ov_info(stream->file_.get(), -1);
    const ogg_int64_t frames = ov_pcm_total(stream->file_.get(), -1);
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

bool VorbisStream::EndsCleanly(const std::filesystem::path& file) {
    // An Ogg page: "OggS", version 0, flags (4 = last page of the stream), granule position,
    // serial, sequence, checksum, then the count of lacing values at byte 26.
    constexpr std::size_t kHeader = 27;
    constexpr std::size_t kMaxPage = kHeader + 255 + 255 * 255;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    // Last pages are mostly a few kB: look at a short tail first, at the longest page after.
    for (const std::streamoff want : {std::streamoff{8192}, std::streamoff{kMaxPage}}) {
        const std::streamoff tailSize = std::min<std::streamoff>(size, want);
        std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
        in.seekg(size - tailSize);
        in.read(reinterpret_cast<char*>(tail.data()), tailSize);
        if (!in) {
            return false;
        }
        // The last capture pattern decides.
        for (std::size_t at = tail.size() >= kHeader ? tail.size() - kHeader + 1 : 0; at-- > 0;) {
            if (std::memcmp(&tail[at], "OggS", 4) != 0 || tail[at + 4] != 0) {
                continue;
            }
            const std::size_t segments = tail[at + 26];
            if (at + kHeader + segments > tail.size()) {
                return false;  // its lacing table was cut
            }
            std::size_t body = 0;
            for (std::size_t i = 0; i < segments; ++i) {
                body += tail[at + kHeader + i];
            }
            const std::size_t end = at + kHeader + segments + body;
            return end == tail.size() && (tail[at + 5] & 0x04) != 0;
        }
        if (tailSize == size) {
            break;
        }
    }
    return false;
}

int VorbisStream::Read(float* out, int frames) {
    int done = 0;
    int holes = 0;
    while (done < frames && !failed_) {
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(file_.get(), &pcm, frames - done, &link);
        if (got == OV_HOLE) {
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
        float* to = out + static_cast<std::ptrdiff_t>(done) * channels_;
        for (long i = 0; i < got; ++i) {
            for (int c = 0; c < channels_; ++c) {
                *to++ = pcm[c][i];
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
    if (ov_pcm_seek(file_.get(), std::clamp<std::int64_t>(frame, 0, frames_)) != 0) {
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace engine
