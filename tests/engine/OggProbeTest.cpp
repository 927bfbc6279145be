// The probe's lengths against libvorbisfile's on real files, odd ones included, and the clip
// that a file gives whichever of the two reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggProbe.h"
#include "engine/audio/VorbisStream.h"
#include "support/OggFiles.h"
#include "support/TempFolder.h"

using engine::OggProbe;
using testing_support::OggTone;

namespace {

namespace fs = std::filesystem;

class OggProbeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testing_support::TempFolder>("merrylarks-probe");
        for (const OggTone& tone : kTones) {
            ASSERT_FALSE(MakeOgg(folder_->Path(), tone).empty()) << "sox and oggenc are needed";
        }
    }
    static void TearDownTestSuite() { folder_.reset(); }
    void SetUp() override {
        engine::ResetRegistry::ResetAll();
        engine::Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        engine::Log::SetEchoToStderr(true);
        engine::ResetRegistry::ResetAll();
    }
    static fs::path File(const std::string& name) { return folder_->Path() / (name + ".ogg"); }
    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // libvorbisfile's length, or -1 when it cannot open the file.
    static std::int64_t DecoderFrames(const fs::path& file) {
        std::string error;
        const auto stream = engine::VorbisStream::Open(file, error);
        return stream ? stream->FrameCount() : -1;
    }

    static inline const std::vector<OggTone> kTones = {
        {"speech", 30, 22050, 1, "pinknoise tremolo 3 90"},
        {"music", 12, 44100, 2, "sine 220 sine 330 tremolo 2 40"},
        {"click", 0.05, 44100, 1, "sine 880"},
        {"odd-rate", 7.3, 11025, 1, "whitenoise"},
    };
    static inline std::unique_ptr<testing_support::TempFolder> folder_;
    engine::LogCapture log_;
};

TEST_F(OggProbeTest, MadeTracksAreReadFromTheirEndsAndAgreeWithTheDecoder) {
    for (const OggTone& tone : kTones) {
        SCOPED_TRACE(tone.name);
        const OggProbe probe = OggProbe::Read(File(tone.name));
        ASSERT_EQ(probe.result, OggProbe::Result::Known);
        EXPECT_EQ(probe.frames, DecoderFrames(File(tone.name)));
        EXPECT_EQ(probe.channels, tone.channels);
        EXPECT_EQ(probe.rate, tone.rate);
        EXPECT_TRUE(probe.endsCleanly);
        EXPECT_NE(probe.file, nullptr) << "kept open for the decoder";
    }
}

// Whatever the probe says it knows is what the decoder says; what it does not, the clip
// still gets from the decoder, and a damaged file is refused as before.
TEST_F(OggProbeTest, OddFilesGetTheDecodersLengthAndCleanOnesOnlyMakeClips) {
    const std::string speech = Bytes(File("speech"));
    const std::string music = Bytes(File("music"));
    // Two streams one after the other, each with its own serial number.
    Write(File("chained"), speech + music);
    Write(File("garbage-after"), speech + std::string(3000, 'x') + "OggS junk");
    Write(File("cut-last-page"), speech.substr(0, speech.size() - 100));
    Write(File("empty"), "");
    // The identification page, then the comment and setup headers' page, then audio.
    const std::size_t audio = speech.find("OggS", speech.find("OggS", 1) + 1);
    Write(File("headers-only"), speech.substr(0, audio));
    std::string damaged = speech;
    damaged[audio - 100] = static_cast<char>(damaged[audio - 100] ^ 0x5a);
    Write(File("damaged-setup"), damaged);
    const std::string noSamples = (folder_->Path() / "no-samples.ogg").string();
    ASSERT_EQ(
        std::system(("sox -n -r 22050 -c 1 -b 16 -t wav - trim 0 0 2>/dev/null | oggenc -Q -o '" +
                     noSamples + "' -")
                        .c_str()),
        0);

    const struct {
        const char* name;
        OggProbe::Result result;
        bool makesAClip;
    } cases[] = {
        {"chained", OggProbe::Result::Undecided, true},
        {"garbage-after", OggProbe::Result::Known, false},
        {"cut-last-page", OggProbe::Result::Known, false},
        {"empty", OggProbe::Result::Undecided, false},
        {"headers-only", OggProbe::Result::Undecided, false},
        {"damaged-setup", OggProbe::Result::Undecided, false},
        {"no-samples", OggProbe::Result::Known, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OggProbe probe = OggProbe::Read(File(c.name));
        EXPECT_EQ(probe.result, c.result);
        if (probe.result == OggProbe::Result::Known) {
            EXPECT_EQ(probe.frames, DecoderFrames(File(c.name)));
        }
        engine::ResetRegistry::ResetAll();
        const auto clip = engine::AudioClip::FromFile(File(c.name));
        EXPECT_EQ(clip != nullptr, c.makesAClip);
        if (clip) {
            EXPECT_EQ(clip->FrameCount(), DecoderFrames(File(c.name)));
        }
    }
    EXPECT_EQ(DecoderFrames(File("chained")),
              DecoderFrames(File("speech")) + DecoderFrames(File("music")));
    EXPECT_EQ(DecoderFrames(File("no-samples")), 0);
}

// Tracks of one encoder setting share their setup header, which the probe reads once: a
// header seen before gives the same answer, and one that differs by a byte is read afresh.
TEST_F(OggProbeTest, ASetupHeaderSeenBeforeGivesTheSameAnswer) {
    std::string damaged = Bytes(File("speech"));
    const std::size_t audio = damaged.find("OggS", damaged.find("OggS", 1) + 1);
    damaged[audio - 100] = static_cast<char>(damaged[audio - 100] ^ 0x5a);
    Write(File("damaged-again"), damaged);
    for (int round = 0; round < 3; ++round) {
        for (const char* name : {"speech", "damaged-again", "music", "speech", "odd-rate"}) {
            SCOPED_TRACE(std::string(name) + ", round " + std::to_string(round));
            const OggProbe probe = OggProbe::Read(File(name));
            if (std::string(name) == "damaged-again") {
                EXPECT_EQ(probe.result, OggProbe::Result::Undecided);
                continue;
            }
            ASSERT_EQ(probe.result, OggProbe::Result::Known);
            EXPECT_EQ(probe.frames, DecoderFrames(File(name)));
        }
    }
}

TEST_F(OggProbeTest, AFileThatIsNotThereIsUnreadable) {
    const OggProbe probe = OggProbe::Read(folder_->Path() / "not-there.ogg");
    EXPECT_EQ(probe.result, OggProbe::Result::Unreadable);
    EXPECT_EQ(probe.file, nullptr);
}

}  // namespace
