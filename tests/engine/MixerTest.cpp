/*
 * Checks the audio mixer at two levels: directly, by calling Render and reading the buffer, and
 * through AudioSource components in a headless EngineWorld. In the direct tests commands come from
 * the test thread, Render fills interleaved stereo, and Sync has to run before View reflects what
 * was rendered. In the world tests, stepping the world drives the mix, which a Recording or a WAV
 * file captures. Expectations rest on levels, zero crossings and exact sample positions at 48000
 * frames a second. The Ogg tones are made once and shared through the fixture's static folder.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "support/EngineWorld.h"
#include "support/OggFiles.h"
#include "support/TempFolder.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Mixer;
using testing_support::EngineWorld;
using testing_support::OggTone;

namespace {

constexpr double kSineRms = 0.5 / std::numbers::sqrt2;  // of the files' 0.5 amplitude sine

// Builds a mono clip at the mixers' own 48000 rate, so sample positions can be worked out exactly:
// 0.05 s gives 2400 frames. A flat value also makes sums of overlapping sounds readable from one
// sample.
std::shared_ptr<AudioClip> Constant(float value, double seconds) {
    return AudioClip::FromSamples(
        "constant", std::vector<float>(std::lround(seconds * 48000), value), 1, 48000);
}

// Empty input gives 0 instead of a division by zero, so silence and "nothing recorded" look alike
// here; a size check tells them apart.
double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (const float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// What the headless device mixed, as interleaved stereo. Declare it before the world.
struct Recording {
    // The tap keeps a pointer to this object. Locals are destroyed in reverse order, so a
    // Recording declared first outlives the world that may still call it. One frame is two floats,
    // hence the doubled count.
    void Attach(EngineWorld& world) {
        world.Backend().Audio().SetTap([this](const float* s, int frames) {
            samples.insert(samples.end(), s, s + 2 * static_cast<std::ptrdiff_t>(frames));
        });
    }
    std::vector<float> samples;
};

class MixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testing_support::TempFolder>("merrylarks-mix");
        for (const OggTone& tone :
             {OggTone{"tone44", 3, 44100, 2}, OggTone{"tone22", 2, 22050, 1}}) {
            ASSERT_FALSE(MakeOgg(folder_->Path(), tone).empty()) << "sox and oggenc are needed";
        }
    }
    static void TearDownTestSuite() { folder_.reset(); }
    static std::shared_ptr<AudioClip> Tone(const char* name) {
        return AudioClip::FromFile(folder_->Path() / (std::string(name) + ".ogg"));
    }
    // Static because gtest builds a new fixture object for each test, while the encoded files have
    // to last for the whole suite.
    static inline std::unique_ptr<testing_support::TempFolder> folder_;
};

TEST_F(MixerTest, ResamplingKeepsTheDurationAndThePitch) {
    for (const char* name : {"tone22", "tone44"}) {
        SCOPED_TRACE(name);
        const auto clip = Tone(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_DOUBLE_EQ(clip->Length(), name == std::string("tone22") ? 2.0 : 3.0);
        const auto expectedFrames = std::lround(clip->Length() * 48000);
        Mixer mixer(48000);
        const auto channel = mixer.AddChannel();
        mixer.SetClip(channel, clip);
        mixer.Play(channel);
        std::vector<float> out(2 * static_cast<std::size_t>(expectedFrames));
        // One frame short of the end it still plays; the very last frame ends it.
        for (long done = 0; done < expectedFrames - 1; done += 1000) {
            // For the 2 s tone the target is 95999 frames, so the block that starts at 95000 is
            // cut to 999.
            const int frames = static_cast<int>(std::min<long>(1000, expectedFrames - 1 - done));
            mixer.Render(out.data() + 2 * done, frames);
        }
        mixer.Sync();
        EXPECT_TRUE(mixer.View(channel).playing);
        mixer.Render(out.data() + 2 * (expectedFrames - 1), 1);
        mixer.Sync();
        EXPECT_FALSE(mixer.View(channel).playing);
        EXPECT_EQ(mixer.View(channel).position, 0) << "an ended clip rewinds";

        int rising = 0;
        // Counts upward zero crossings in the left channel, one per period. The 2 s tone should
        // give about 880, and the 1 Hz tolerance allows two more or fewer.
        for (long i = 1; i < expectedFrames; ++i) {
            rising += out[2 * (i - 1)] < 0 && out[2 * i] >= 0;
        }
        EXPECT_NEAR(rising / clip->Length(), 440.0, 1.0);
        // Drops 9600 floats, which is 4800 frames or 0.1 s, at both ends so that the edges of the
        // clip don't affect the level.
        std::vector<float> middle(out.begin() + 9600, out.end() - 9600);
        EXPECT_NEAR(Rms(middle), kSineRms, 0.005);
    }
}

TEST_F(MixerTest, TheMixFollowsVolumeMuteAndTheListener) {
    struct Case {
        float volume;
        bool mute;
        float listener;
        bool ignoreListener;
        double expected;
    };
    const Case cases[] = {
        {0.5f, false, 1.0f, false, 0.5 * kSineRms},  // 0.177
        {0.5f, true, 1.0f, false, 0.0},              // muted plays silently
        {1.0f, false, 0.5f, false, 0.5 * kSineRms},  // the listener scales it
        {1.0f, false, 0.5f, true, kSineRms},         // ...unless ignored
        {0.5f, false, 0.0f, true, 0.5 * kSineRms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "volume " << c.volume << " mute " << c.mute << " listener " << c.listener
                     << " ignore " << c.ignoreListener);
        Recording recording;
        EngineWorld world;
        auto& source = world.GetScene().CreateRoot("Music").AddComponent<AudioSource>();
        source.SetClip(Tone("tone44"));
        source.SetVolume(c.volume);
        source.SetMute(c.mute);
        source.SetIgnoreListenerVolume(c.ignoreListener);
        // The listener volume is static rather than part of a source, so each case sets it, even
        // when it is 1.
        engine::AudioListener::SetVolume(c.listener);
        source.Play();
        world.Step();
        // Attached after the first step, so the recording holds just the second advanced below:
        // 48000 frames, 96000 floats. The 3 s tone is still playing by then.
        recording.Attach(world);
        world.Advance(1.0);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_EQ(recording.samples.size(), 2u * 48000);
        EXPECT_NEAR(Rms(recording.samples), c.expected, 0.004);
    }
}

TEST_F(MixerTest, OneShotsSoundOverTheClipAndStopWithTheSource) {
    Recording recording;
    EngineWorld world;
    recording.Attach(world);
    auto& source = world.GetScene().CreateRoot("Effects").AddComponent<AudioSource>();
    source.SetClip(Constant(0.25f, 1));
    source.SetLoop(true);
    source.Play();
    world.Step();
    const auto shot = Constant(0.5f, 0.05);  // three frames of 1/60 s
    source.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source.OneShotsPlaying(), 1);
    // Discards what the first step mixed, so index 0 is the first sample that contains the shot.
    recording.samples.clear();
    world.Step(4);
    ASSERT_EQ(recording.samples.size(), 2u * 3200);
    EXPECT_FLOAT_EQ(recording.samples[0], 0.5f) << "0.25 of the clip + 0.25 of the shot";
    // Four steps give 4 * 800 = 3200 frames and the shot covers 2400 of them. This is the right
    // sample of its last frame, and the next check reads the left sample of the frame after it.
    EXPECT_FLOAT_EQ(recording.samples[2 * 2399 + 1], 0.5f);
    EXPECT_FLOAT_EQ(recording.samples[2 * 2400], 0.25f) << "the shot is over";
    EXPECT_EQ(source.OneShotsPlaying(), 0);
    EXPECT_TRUE(source.IsPlaying());

    // A source with no clip of its own plays one-shots as well (button clicks).
    auto& clicks = world.GetScene().CreateRoot("Clicks").AddComponent<AudioSource>();
    clicks.PlayOneShot(shot);
    // IsPlaying reports the source's clip, not its one-shots.
    EXPECT_FALSE(clicks.IsPlaying());

    source.PlayOneShot(shot, 1);
    // Pausing has to hold back the one-shot just started as well as the looping clip; either one
    // would lift the sample above 0.5.
    source.Pause();
    recording.samples.clear();
    world.Step();
    EXPECT_FLOAT_EQ(recording.samples[0], 0.5f) << "only the clicks, the source is paused";
    source.UnPause();
    source.Stop();
    EXPECT_EQ(source.OneShotsPlaying(), 0);
    // The click has 1600 of its 2400 frames left after the step above, so two steps finish it and
    // the third leaves a margin before the silence check.
    world.Step(3);
    recording.samples.clear();
    world.Step();
    EXPECT_EQ(Rms(recording.samples), 0.0);
}

TEST_F(MixerTest, TheMainThreadCommandsWhileAnotherThreadRenders) {
    const auto clip = Constant(0.1f, 0.2);
    Mixer mixer(48000);
    // A report from before a command must not undo it in the main thread's view.
    const auto first = mixer.AddChannel();
    mixer.SetClip(first, clip);
    std::vector<float> out(2 * 128);
    // Renders while the channel is still stopped at position 0. No render follows Play and Seek,
    // so the Sync below can meet only a report older than both commands.
    mixer.Render(out.data(), 128);
    mixer.Play(first);
    mixer.Seek(first, 100);
    mixer.Sync();
    EXPECT_TRUE(mixer.View(first).playing);
    EXPECT_EQ(mixer.View(first).position, 100);
    mixer.RemoveChannel(first);

    std::atomic<bool> done = false;
    std::thread device([&] {
        // This buffer hides the outer one, so the two threads never write to the same memory.
        std::vector<float> out(2 * 128);
        while (!done) {
            mixer.Render(out.data(), 128);
        }
    });
    std::vector<Mixer::ChannelId> kept;
    for (int i = 0; i < 3000; ++i) {
        const auto channel = mixer.AddChannel();
        mixer.SetClip(channel, clip);
        mixer.SetLoop(channel, true);
        mixer.Play(channel);
        // Seeks stay below 3000, well inside the clip's 9600 frames.
        mixer.Seek(channel, i);
        mixer.SetGain(channel, 0.5f);
        mixer.PlayOneShot(channel, clip, 1);
        // Odd passes remove a channel that is playing. The first 40 even passes keep theirs, and
        // later ones stop before removing, so both ways of removal run against the renderer.
        if (i % 2) {
            mixer.RemoveChannel(channel);
        } else if (kept.size() < 40) {
            kept.push_back(channel);
        } else {
            mixer.Stop(channel);
            mixer.RemoveChannel(channel);
        }
        mixer.Sync();
    }
    done = true;
    device.join();
    // Rendering moves to this thread only after the join. This block follows the last command, so
    // the Sync after it reports the final state. The kept channels loop, so they must still be
    // playing.
    mixer.Render(out.data(), 128);
    mixer.Sync();
    EXPECT_EQ(mixer.ChannelCount(), kept.size());
    for (const auto channel : kept) {
        EXPECT_TRUE(mixer.View(channel).playing);
    }
}

TEST_F(MixerTest, WithoutADeviceTheSilentOneKeepsTimeAfterOneLogLine) {
    {
        // Clears the installed output so that the first GetMixer has to fall back and warn; the
        // second must reuse the fallback quietly. The reset at the end of the block gives the
        // world a fresh start.
        engine::ResetRegistry::ResetAll();
        engine::LogCapture log;
        engine::Log::SetEchoToStderr(false);
        engine::AudioOutput::GetMixer();
        engine::AudioOutput::GetMixer();
        EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), 1);
        engine::Log::SetEchoToStderr(true);
        engine::ResetRegistry::ResetAll();
    }
    EngineWorld world;
    engine::Log::SetEchoToStderr(false);
    engine::AudioOutput::Install(nullptr);
    EXPECT_EQ(world.Log().CountAt(engine::LogLevel::Warning), 1);
    auto& source = world.GetScene().CreateRoot("Music").AddComponent<AudioSource>();
    source.SetClip(Constant(0.1f, 0.5));
    source.Play();
    // Stops just short of the 0.5 s clip; the next advance brings the total to 0.52 s, past its
    // end. The silent output therefore has to consume the clip in step with world time.
    world.Advance(0.49);
    EXPECT_TRUE(source.IsPlaying());
    world.Advance(0.03);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(world.Log().CountAt(engine::LogLevel::Warning), 1);
    engine::Log::SetEchoToStderr(true);
}

TEST_F(MixerTest, HeadlessAudioWritesWhatItMixedToAWavFile) {
    testing_support::TempFolder out("merrylarks-wav");
    const auto file = out.Path() / "mix.wav";
    {
        // The scope ends the recording and the world before the file is read back.
        EngineWorld world;
        ASSERT_TRUE(world.Backend().Audio().RecordTo(file));
        auto& source = world.GetScene().CreateRoot("Music").AddComponent<AudioSource>();
        source.SetClip(Tone("tone44"));
        source.SetVolume(0.5f);
        source.Play();
        world.Advance(1.5);
        world.Backend().Audio().StopRecording();
    }
    constexpr std::uintmax_t kData = 72000 * 2 * 2;  // 1.5 s of 16-bit stereo
    ASSERT_EQ(std::filesystem::file_size(file), 44 + kData);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes(44 + kData);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reads a little-endian number from its highest byte down: 80 BB 00 00 becomes 0xBB80, or
    // 48000. The unsigned cast keeps bytes above 0x7F from being sign-extended.
    const auto u32 = [&](int at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        return v;
    };
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file, so it is 44 - 8 = 36 plus the data.
    EXPECT_EQ(u32(4), 36 + kData);
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    // The field is two bytes wide, and the mask drops the neighbouring field that u32 reads with
    // it.
    EXPECT_EQ(u32(22) & 0xffff, 2u) << "stereo";
    EXPECT_EQ(u32(24), 48000u);
    EXPECT_EQ(u32(34) & 0xffff, 16u) << "bits";
    EXPECT_EQ(u32(40), kData);
    std::vector<float> samples;
    // Skips the header and the first 4800 frames, 0.1 s at 4 bytes a frame, to leave the start of
    // the tone out of the level.
    for (std::size_t at = 44 + 4 * 4800; at < bytes.size(); at += 2) {
        // The bytes are joined as an int, and the cast restores the sign: FF FF is 65535, then -1.
        const auto value = static_cast<std::int16_t>(
            static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
        samples.push_back(value / 32767.f);
    }
    EXPECT_NEAR(Rms(samples), 0.5 * kSineRms, 0.004);
}

}  // namespace
