// Ogg clips over any bytes: a clip made of the input opens or is refused, and what opens is
// read, sought and read again, as a playing sound reads it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggProbe.h"
#include "engine/audio/VorbisStream.h"

namespace {

// Enough frames to pass a few decode blocks; a clip that plays on is read no further.
constexpr int kMostFrames = 1 << 16;

void ReadSome(engine::ClipReader& reader, int channels) {
    std::vector<float> block(static_cast<std::size_t>(1024) * static_cast<std::size_t>(channels));
    for (int read = 0; read < kMostFrames;) {
        const int got = reader.Read(block.data(), 1024);
        if (got < 0 || got > 1024) {
            fuzz::Fail("a read answered more frames than asked for");
        }
        if (got == 0) {
            return;
        }
        read += got;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    const std::filesystem::path file = fuzz::EmptyFolder() / "clip.ogg";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    // The list's light probe reads the same bytes; what it claims to know must be sane.
    const engine::OggProbe probe = engine::OggProbe::Read(file);
    if (probe.result == engine::OggProbe::Result::Known &&
        (probe.channels <= 0 || probe.rate <= 0 || probe.frames < 0)) {
        fuzz::Fail("the probe knew a length with no channels, no rate or below zero");
    }

    const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::FromFile(file);
    if (!clip) {
        return 0;
    }
    if (clip->Channels() <= 0 || clip->Rate() <= 0 || clip->FrameCount() < 0) {
        fuzz::Fail("a clip with no channels, no rate or a negative length opened");
    }
    const std::unique_ptr<engine::ClipReader> reader = clip->OpenReader();
    if (!reader) {
        return 0;
    }
    if (reader->Channels() != clip->Channels()) {
        fuzz::Fail("the reader's channels differ from the clip's");
    }
    ReadSome(*reader, reader->Channels());
    reader->Seek(clip->FrameCount() / 2);
    ReadSome(*reader, reader->Channels());
    reader->Seek(0);
    ReadSome(*reader, reader->Channels());
    return 0;
}
