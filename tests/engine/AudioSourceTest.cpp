/*
 * Plays sources in a world that is stepped by hand and checks their time, their playing state and
 * the very samples that come out. Ramp makes clips whose samples carry their own frame number,
 * Recording collects what the headless device mixed, and FrameOf turns a recorded sample back into
 * a frame number. The numbers rest on a world frame of 1/60 s, which is 800 audio frames at 48000
 * Hz.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "support/EngineWorld.h"
#include "support/OggFiles.h"
#include "support/TempFolder.h"

using engine::AudioClip;
using engine::AudioSource;
using testing_support::EngineWorld;
using testing_support::MakeOgg;

namespace {

// The ramps are made at the output rate, so each output frame is one clip frame with nothing
// interpolated between two. A different device rate would break the exact frame checks.
constexpr int kRate = 48000;

// A mono clip whose samples say where they are: sample i is i / kRampScale. What the mixer
// outputs then tells which frame of the clip it was reading.
constexpr float kRampScale = 1 << 20;
// Dividing by a power of two keeps each sample exact in a float, and the values stay small:
// Ramp(3) has 144000 samples and ends near 0.137. Frame 0 is 0, the same as silence, so the pause
// test resumes at a later frame to tell the two apart.
std::shared_ptr<AudioClip> Ramp(double seconds) {
    std::vector<float> samples(std::lround(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(i) / kRampScale;
    }
    return AudioClip::FromSamples("ramp", std::move(samples), 1, kRate);
}
// Undoes Ramp, which works only while a single ramp sounds at full gain.
long FrameOf(float sample) {
    return std::lround(sample * kRampScale);
}

// The left channel of what the headless device mixed. Declare it before the world.
struct Recording {
    // The tap keeps a pointer to this object. Locals are destroyed in reverse order, so a
    // Recording declared before the world is still there when the world and its device go.
    void Attach(EngineWorld& world) {
        world.Backend().Audio().SetTap([this](const float* s, int frames) {
            for (int i = 0; i < frames; ++i) {
                // The device mixes interleaved stereo, so the left sample of frame i is at 2 * i.
                left.push_back(s[2 * i]);
            }
        });
    }
    std::vector<float> left;
};

// Watches a source the way the app's sound manager does: once a frame, in Update.
class EndWatcher : public engine::Component {
public:
    // An end is a change from playing to not playing between two updates. A pause would count as
    // one too, and a stop followed by a play within one frame would go unseen.
    void Update() override {
        const bool playing = source->IsPlaying();
        if (wasPlaying && !playing) {
            ++ends;
            endFrame = engine::Time::FrameCount();
            timeAtEnd = source->Time();
        }
        wasPlaying = playing;
    }
    // Must be set before the first frame runs, since Update uses it without a check.
    AudioSource* source = nullptr;
    bool wasPlaying = false;
    int ends = 0;
    std::int64_t endFrame = 0;
    // Starts at a time no source reports, so an end that was never seen cannot pass for one seen
    // at 0.
    double timeAtEnd = -1;
};

TEST(AudioSourceTest, TimeFollowsPlaybackAndSeeksOnAStreamedFile) {
    testing_support::TempFolder folder("merrylarks-source");
    const auto file = MakeOgg(folder.Path(), {"long", 20, 44100, 2});
    EngineWorld world;
    auto& source = world.GetScene().CreateRoot("Music").AddComponent<AudioSource>();
    source.SetClip(AudioClip::FromFile(file));
    ASSERT_TRUE(source.Clip() && source.Clip()->Streams());
    source.Play();
    world.Advance(1);
    EXPECT_DOUBLE_EQ(source.Time(), 1.0);
    source.SetTime(12.5);
    EXPECT_DOUBLE_EQ(source.Time(), 12.5) << "a seek reads back at once";
    world.Advance(0.5);
    EXPECT_DOUBLE_EQ(source.Time(), 13.0);
    source.Pause();
    source.SetTime(19.75);  // seeking while paused
    world.Advance(1);
    EXPECT_DOUBLE_EQ(source.Time(), 19.75);
    source.UnPause();
    // 19.75 + 0.25 lands exactly on the clip's 20 s, so the source must stop in this very step and
    // go back to 0.
    world.Advance(0.25);
    EXPECT_FALSE(source.IsPlaying()) << "played to the end from the seek";
    EXPECT_EQ(source.Time(), 0.0);

    source.SetTime(-3);
    EXPECT_EQ(source.Time(), 0.0);
    source.SetTime(99);
    EXPECT_DOUBLE_EQ(source.Time(), 20.0) << "held to the clip";
}

TEST(AudioSourceTest, PauseAndUnPauseContinueFromTheSameFrame) {
    Recording recording;
    EngineWorld world;
    recording.Attach(world);
    auto& source = world.GetScene().CreateRoot("Music").AddComponent<AudioSource>();
    source.SetClip(Ramp(3));
    source.Play();
    world.Step(30);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying()) << "a paused source is not playing";
    EXPECT_DOUBLE_EQ(source.Time(), 0.5);
    world.Step(30);
    EXPECT_DOUBLE_EQ(source.Time(), 0.5);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // 60 steps have been recorded by now, 48000 frames: 24000 of the ramp and then 24000 of
    // silence, as the device goes on mixing while the source is paused.
    const std::size_t resumedAt = recording.left.size();
    world.Step(30);
    EXPECT_DOUBLE_EQ(source.Time(), 1.0);
    EXPECT_EQ(FrameOf(recording.left[24000 - 1]), 24000 - 1) << "last before pause";
    EXPECT_EQ(recording.left[resumedAt - 1], 0.f) << "silent while paused";
    EXPECT_EQ(FrameOf(recording.left[resumedAt]), 24000) << "first after unpause";

    // Play on a paused source continues too; Stop rewinds.
    source.Pause();
    source.Play();
    world.Step();
    // The source stood at frame 48000 after its second half second, so one more step plays 48000
    // to 48799.
    EXPECT_EQ(FrameOf(recording.left.back()), 48000 + 800 - 1);
    source.Stop();
    EXPECT_EQ(source.Time(), 0.0);
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying()) << "UnPause does not start a stopped source";
    source.Play();
    world.Step();
    EXPECT_EQ(FrameOf(recording.left.back()), 800 - 1);
}

TEST(AudioSourceTest, TheEndIsSeenOnceInTheFrameAfterTheClipEnded) {
    // Declared before the cases, so the folder outlives the clip that streams from it.
    testing_support::TempFolder folder("merrylarks-source");
    struct Case {
        const char* what;
        std::shared_ptr<AudioClip> clip;
    };
    const Case cases[] = {
        {"in memory", Ramp(0.5)},
        {"streamed at 22050 Hz", AudioClip::FromFile(MakeOgg(folder.Path(), {"six", 6, 22050}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.clip, nullptr);
        EngineWorld world;
        auto& object = world.GetScene().CreateRoot("Music");
        auto& source = object.AddComponent<AudioSource>();
        auto& watcher = object.AddComponent<EndWatcher>();
        watcher.source = &source;
        source.SetClip(c.clip);
        world.Step();
        source.Play();
        const std::int64_t playedAt = engine::Time::FrameCount();
        // Runs a second past the end, so that an end reported twice would be counted.
        world.Advance(c.clip->Length() + 1);
        EXPECT_EQ(watcher.ends, 1);
        // Asked for after frame `playedAt`, its sound fills the next Length * 60 frames (it
        // ends at the AudioSync of the last of them); the frame after those sees the end.
        const auto framesOfSound = std::lround(c.clip->Length() * 60);
        // For the clip of 0.5 s that is 30 frames of sound and an end seen at playedAt + 31; for
        // the one of 6 s, 360 frames and playedAt + 361.
        EXPECT_EQ(watcher.endFrame, playedAt + framesOfSound + 1);
        EXPECT_EQ(watcher.timeAtEnd, 0.0);
    }
}

TEST(AudioSourceTest, ALoopWrapsToTheStartAndPlaysOn) {
    Recording recording;
    EngineWorld world;
    recording.Attach(world);
    auto& source = world.GetScene().CreateRoot("Background").AddComponent<AudioSource>();
    source.SetClip(Ramp(0.25));
    source.SetLoop(true);
    source.Play();
    // 0.3 s is 14400 frames. The clip has 12000, so the second round is 2400 frames in, at 0.05 s,
    // and the last frame heard is 2399.
    world.Advance(0.3);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.05, 1e-9);
    ASSERT_EQ(recording.left.size(), 14400u);
    EXPECT_EQ(FrameOf(recording.left[11999]), 11999);
    EXPECT_EQ(FrameOf(recording.left[12000]), 0);
    EXPECT_EQ(FrameOf(recording.left.back()), 2399);

    source.SetLoop(false);
    // From frame 2400 there are 9600 left, 0.2 s, so the end falls inside this stretch.
    world.Advance(0.25);
    EXPECT_FALSE(source.IsPlaying()) << "without the loop it ends at the next end";
}

TEST(AudioSourceTest, SourcesPlayOnlyWhileActiveAndLeaveTheMixerWhenDestroyed) {
    EngineWorld world;
    engine::Log::SetEchoToStderr(false);
    auto& object = world.GetScene().CreateRoot("Music");
    auto& source = object.AddComponent<AudioSource>();
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "nothing to play without a clip";
    source.SetClip(Ramp(2));
    source.Play();
    world.Step(10);
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying()) << "deactivating stops it";
    EXPECT_EQ(source.Time(), 0.0);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // The count covers the test so far: the two refused plays, one without a clip and one while
    // inactive, leave a single warning between them.
    EXPECT_EQ(world.Log().CountAt(engine::LogLevel::Warning), 1);
    object.SetActive(true);
    source.Play();
    world.Step(10);
    EXPECT_TRUE(source.IsPlaying());

    source.SetClip(Ramp(1));
    EXPECT_FALSE(source.IsPlaying()) << "a new clip stops and rewinds";
    EXPECT_EQ(source.Time(), 0.0);
    source.Play();
    // Taken from the output rather than from the source, so the channels can still be counted once
    // the source is gone.
    const engine::Mixer& mixer = *engine::AudioOutput::GetMixer();
    EXPECT_EQ(mixer.ChannelCount(), 1u);
    engine::Destroy(object);
    world.Step(2);
    EXPECT_EQ(mixer.ChannelCount(), 0u);
    // The echo is a setting of the whole process, so it is put back for the tests that follow.
    engine::Log::SetEchoToStderr(true);
}

}  // namespace
