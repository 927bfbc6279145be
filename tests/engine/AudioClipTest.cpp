/*
 * Encodes a few tones to Ogg files and checks that the clips made from them have the right length,
 * format, name and samples, and that bad files give no clip. The tones are made once for the
 * suite, in a folder the tests share; one test adds its own broken files beside them. Each test
 * starts from reset engine state with a log capture of its own, so an expected silence can be
 * checked as well as an expected error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "support/OggFiles.h"
#include "support/TempFolder.h"

using engine::AudioClip;
using engine::ClipReader;
using testing_support::OggTone;

namespace {

// Reads everything left in `reader`.
std::vector<float> ReadAll(ClipReader& reader) {
    std::vector<float> samples;
    // Read counts in frames while the buffer counts floats: 4096 stereo frames fill 8192 floats,
    // which is why the insert below also multiplies by the channel count.
    std::vector<float> block(4096 * static_cast<std::size_t>(reader.Channels()));
    // A short read does not end the loop, only a read of 0 does.
    while (const int got = reader.Read(block.data(), 4096)) {
        samples.insert(samples.end(), block.begin(), block.begin() + got * reader.Channels());
    }
    return samples;
}

class AudioClipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testing_support::TempFolder>("merrylarks-clips");
        for (const OggTone& tone : kTones) {
            ASSERT_FALSE(MakeOgg(folder_->Path(), tone).empty()) << "sox and oggenc are needed";
        }
    }
    static void TearDownTestSuite() { folder_.reset(); }
    // The capture in log_ is built with the fixture, before this runs, so it has to go on working
    // across ResetAll. The echo is off because some tests cause errors on purpose.
    void SetUp() override {
        engine::ResetRegistry::ResetAll();
        engine::Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        engine::Log::SetEchoToStderr(true);
        engine::ResetRegistry::ResetAll();
    }
    static std::filesystem::path File(const std::string& name) {
        return folder_->Path() / (name + ".ogg");
    }

    // Each entry gives name, seconds, rate and channels, and the last one also the kind of sound.
    // The 2 s tones are decoded on load and the 20 s ones are streamed, so both ways of reading
    // are covered.
    static inline const std::vector<OggTone> kTones = {
        {"mono44", 2, 44100, 1},
        {"stereo22", 2, 22050, 2},
        {"mono22long", 20, 22050, 1},
        {"stereo44long", 20, 44100, 2, "pinknoise"},
    };
    static inline std::unique_ptr<testing_support::TempFolder> folder_;
    engine::LogCapture log_;
};

TEST_F(AudioClipTest, LengthFromTheHeadersIsTheDecodedLengthToTheFrame) {
    for (const OggTone& tone : kTones) {
        SCOPED_TRACE(tone.name);
        const auto clip = AudioClip::FromFile(File(tone.name));
        ASSERT_NE(clip, nullptr);
        // For "stereo22" this is 2 * 22050 = 44100 frames, and the reader must then give 44100 * 2
        // = 88200 floats.
        const auto expected = static_cast<std::int64_t>(tone.seconds * tone.rate);
        EXPECT_EQ(clip->FrameCount(), expected);
        EXPECT_DOUBLE_EQ(clip->Length(), tone.seconds);
        EXPECT_EQ(clip->Channels(), tone.channels);
        EXPECT_EQ(clip->Rate(), tone.rate);
        EXPECT_EQ(clip->Name(), tone.name);
        EXPECT_EQ(clip->Streams(), tone.seconds > AudioClip::kStreamAboveSeconds);
        // For a streamed clip this decodes the file itself; a short one was decoded on load.
        const auto reader = clip->OpenReader();
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(ReadAll(*reader).size(), static_cast<std::size_t>(expected * tone.channels));
        EXPECT_FALSE(reader->Failed());
    }
    EXPECT_EQ(log_.Entries().size(), 0u);
}

TEST_F(AudioClipTest, SeekingLandsOnTheSamplesThatReadingThroughGives) {
    for (const char* name : {"stereo44long", "mono44"}) {
        SCOPED_TRACE(name);
        const auto clip = AudioClip::FromFile(File(name));
        ASSERT_NE(clip, nullptr);
        // The temporary reader lives until the end of this whole statement, so ReadAll may use it
        // by reference.
        const auto whole = ReadAll(*clip->OpenReader());
        const int channels = clip->Channels();
        const auto reader = clip->OpenReader();
        // The first target is 123457 in the long clip (882000 frames) and 123457 - 88200 = 35257
        // in the short one. Frame 1 then forces a seek backwards, and the last target leaves 100
        // frames, so the read of 256 must come back short.
        for (const std::int64_t frame : {std::int64_t{123457} % clip->FrameCount(), std::int64_t{1},
                                         clip->FrameCount() - 100}) {
            ASSERT_TRUE(reader->Seek(frame));
            std::vector<float> got(256 * static_cast<std::size_t>(channels));
            const int frames = reader->Read(got.data(), 256);
            ASSERT_EQ(frames, std::min<std::int64_t>(256, clip->FrameCount() - frame));
            for (int i = 0; i < frames * channels; ++i) {
                // `whole` is interleaved, so frame f starts at f * channels. The small tolerance
                // allows for a decoder that was restarted in mid-stream.
                ASSERT_NEAR(got[i], whole[frame * channels + i], 1e-6) << "at frame " << frame;
            }
        }
        // The frame count itself is a valid seek target, one past the last frame.
        ASSERT_TRUE(reader->Seek(clip->FrameCount()));
        // Room for one frame, whether the clip is mono or stereo.
        float spare[2];
        EXPECT_EQ(reader->Read(spare, 1), 0) << "nothing after the end";
    }
}

TEST_F(AudioClipTest, LoadFindsTheClipByResourcePathAndMissingOnesQuietly) {
    testing_support::TempFolder resources("merrylarks-res");
    std::filesystem::create_directories(resources.Path() / "English");
    std::filesystem::copy_file(File("mono22long"), resources.Path() / "English/WhatIf.ogg");
    // The folder list is shared by the whole process: it is cleared first so that nothing else can
    // answer the lookup, and again at the end because the temporary folder goes with the test.
    engine::Resources::ClearFolders();
    engine::Resources::AddFolder(resources.Path());

    const auto clip = AudioClip::Load("English/WhatIf");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "WhatIf");
    EXPECT_DOUBLE_EQ(clip->Length(), 20.0);
    EXPECT_TRUE(clip->Streams());

    EXPECT_EQ(AudioClip::Load("Latvian/WhatIf"), nullptr);
    EXPECT_EQ(AudioClip::Load("English/WhatIf.ogg"), nullptr) << "paths carry no extension";
    EXPECT_EQ(log_.Entries().size(), 0u) << "a missing resource is for the caller to report";
    engine::Resources::ClearFolders();
}

// A clip with no samples has no sample buffer: reading it (under the sanitizers) must not hand
// memcpy a null pointer, and it reads as over at once.
TEST_F(AudioClipTest, AClipOfNoSamplesReadsAsOver) {
    const auto clip = AudioClip::FromSamples("silence", {}, 2, 22050);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Length(), 0.0);
    const std::unique_ptr<ClipReader> reader = clip->OpenReader();
    ASSERT_NE(reader, nullptr);
    // Filled with ones rather than zeros, so that even written silence would show.
    std::vector<float> block(2 * 256, 1.0f);
    EXPECT_EQ(reader->Read(block.data(), 256), 0);
    EXPECT_TRUE(ReadAll(*reader).empty());
    EXPECT_EQ(block[0], 1.0f) << "nothing was written";
}

TEST_F(AudioClipTest, BadFilesGiveNoClipAndAreLoggedOnceWithTheirPath) {
    const auto& folder = folder_->Path();
    std::ofstream(folder / "text.ogg") << "Name,Title\nWhatIf,What if\n";
    // Creating the stream and letting it go at once leaves a file of zero bytes.
    std::ofstream(folder / "empty.ogg");
    const auto whole = std::filesystem::file_size(File("stereo44long"));
    testing_support::CopyCut(File("stereo44long"), folder / "cut-in-audio.ogg", whole / 2);
    testing_support::CopyCut(File("stereo44long"), folder / "cut-in-headers.ogg", 200);
    // Cut exactly after a whole page: every page is complete but the stream never closes.
    std::ifstream in(File("stereo44long"), std::ios::binary);
    std::vector<char> bytes(whole);
    in.read(bytes.data(), static_cast<std::streamsize>(whole));
    // Built from a range, not from a C string, so the zero bytes in the audio do not cut it short.
    const std::string data(bytes.begin(), bytes.end());
    // An Ogg page begins with "OggS". Searching backwards from the middle finds the last page that
    // starts at or before it, and keeping the bytes up to there ends the copy where the page
    // before ends.
    testing_support::CopyCut(File("stereo44long"), folder / "cut-on-page.ogg",
                             data.rfind("OggS", whole / 2));

    for (const char* name :
         {"text", "empty", "cut-in-audio", "cut-in-headers", "cut-on-page", "not-there"}) {
        SCOPED_TRACE(name);
        const auto file = folder / (std::string(name) + ".ogg");
        // Cleared for each file, so that the count starts at zero and entry 0 belongs to this one.
        log_.Clear();
        EXPECT_EQ(AudioClip::FromFile(file), nullptr);
        // The second load must fail too, but without a second error in the log.
        EXPECT_EQ(AudioClip::FromFile(file), nullptr);
        ASSERT_EQ(log_.CountAt(engine::LogLevel::Error), 1) << "once for the run, not per load";
        EXPECT_NE(log_.Entries()[0].text.find(file.string()), std::string::npos)
            << log_.Entries()[0].text;
    }
}

}  // namespace
