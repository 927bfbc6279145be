// What the mixer promises the thread that renders: no allocation, no file access and no wait
// in Render; streamed sounds decoded ahead on the mixer's own thread, and exactly so when the
// renderer waits for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AllocationCount.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipReader.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MixerDecoder.h"
#include "engine/audio/VorbisStream.h"
#include "support/OggFiles.h"
#include "support/TempFolder.h"

using engine::AudioClip;
using engine::Mixer;
using testing_support::OggTone;

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

std::vector<float> DecodeWhole(const std::filesystem::path& file) {
    std::string error;
    const auto stream = engine::VorbisStream::Open(file, error);
    std::vector<float> samples;
    std::vector<float> block(4096 * static_cast<std::size_t>(stream->Channels()));
    while (const int got = stream->Read(block.data(), 4096)) {
        samples.insert(samples.end(), block.begin(), block.begin() + got * stream->Channels());
    }
    return samples;
}

// Renders `frames` frames as a device on the main thread does (headless), keeping the left
// channel.
void RenderInStep(Mixer& mixer, int frames, std::vector<float>& left) {
    std::vector<float> out(2 * kBlock);
    while (frames > 0) {
        const int n = mixer.WaitForDecoder(std::min(frames, kBlock));
        mixer.Render(out.data(), n);
        for (int i = 0; i < n; ++i) {
            left.push_back(out[2 * i]);
        }
        frames -= n;
    }
}

// A streamed clip's reader, the real file's decoder inside, that counts the reads and seeks
// made on the thread that renders and on any other.
class WatchedReader : public engine::ClipReader {
public:
    struct Counts {
        std::thread::id renderThread;
        std::atomic<int> onRenderThread{0};
        std::atomic<int> elsewhere{0};
    };
    WatchedReader(std::unique_ptr<engine::VorbisStream> inner, Counts& counts)
        : inner_(std::move(inner)), counts_(counts) {}

    int Read(float* out, int frames) override {
        Note();
        const int got = inner_->Read(out, frames);
        failed_ = inner_->Failed();
        return got;
    }
    bool Seek(std::int64_t frame) override {
        Note();
        const bool sought = inner_->Seek(frame);
        failed_ = inner_->Failed();
        return sought;
    }
    int Channels() const override { return inner_->Channels(); }

private:
    void Note() {
        ++(std::this_thread::get_id() == counts_.renderThread ? counts_.onRenderThread
                                                              : counts_.elsewhere);
    }
    std::unique_ptr<engine::VorbisStream> inner_;
    Counts& counts_;
};

// A clip whose sample i is i / kRampScale, read by a reader as a streamed file is: what plays
// tells which frame of the clip it was.
constexpr float kRampScale = 1 << 22;
class RampReader : public engine::ClipReader {
public:
    explicit RampReader(std::int64_t length) : length_(length) {}
    int Read(float* out, int frames) override {
        const auto count = static_cast<int>(std::min<std::int64_t>(frames, length_ - at_));
        for (int i = 0; i < count; ++i) {
            out[i] = static_cast<float>(at_ + i) / kRampScale;
        }
        at_ += count;
        return count;
    }
    bool Seek(std::int64_t frame) override {
        at_ = std::clamp<std::int64_t>(frame, 0, length_);
        return true;
    }
    int Channels() const override { return 1; }

private:
    std::int64_t length_;
    std::int64_t at_ = 0;
};

// Renders on a thread of its own, as a sound card's callback does, until stopped. With
// `waitForDecoder` it waits for the decoder before each block (then what it renders is exact).
// The main thread follows its progress by frame counts.
class RenderThread {
public:
    RenderThread(Mixer& mixer, bool waitForDecoder)
        : thread_([this, &mixer, waitForDecoder] {
              std::vector<float> out(2 * kBlock);
              while (!stop_.load()) {
                  const int n = waitForDecoder ? mixer.WaitForDecoder(kBlock) : kBlock;
                  mixer.Render(out.data(), n);
                  for (int i = 0; i < n; ++i) {
                      left_.push_back(out[2 * i]);
                  }
                  // Relaxed: the test's threads meet only through the mixer, so that the
                  // thread sanitizer sees its synchronisation alone.
                  rendered_.fetch_add(n, std::memory_order_relaxed);
                  rendered_.notify_all();
              }
          }) {}
    ~RenderThread() { Stop(); }

    // Waits until at least `frames` frames are rendered; false after ten seconds without.
    bool WaitUntilRendered(std::int64_t frames) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const std::int64_t now = rendered_.load(std::memory_order_relaxed);
            if (now >= frames) {
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            rendered_.wait(now, std::memory_order_relaxed);
        }
    }
    // Stops and returns the left channel of everything rendered.
    const std::vector<float>& Stop() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        return left_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::int64_t> rendered_{0};
    std::vector<float> left_;  // the render thread's until it is stopped
    std::thread thread_;
};

class MixerRealTimeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testing_support::TempFolder>("merrylarks-rt");
        for (const OggTone& tone : {OggTone{"speech48", 20, 48000, 1, "pinknoise"},
                                    OggTone{"music44", 12, 44100, 2, "sine 330"}}) {
            ASSERT_FALSE(MakeOgg(folder_->Path(), tone).empty()) << "sox and oggenc are needed";
        }
        speech_ = DecodeWhole(File("speech48"));
    }
    static void TearDownTestSuite() { folder_.reset(); }
    static std::filesystem::path File(const char* name) {
        return folder_->Path() / (std::string(name) + ".ogg");
    }
    static std::shared_ptr<AudioClip> Clip(const char* name) {
        return AudioClip::FromFile(File(name));
    }
    // Expects `left`, from frame `from` of the rendering, to be the speech from frame `at`.
    static void ExpectSpeech(const std::vector<float>& left, std::size_t from, std::size_t count,
                             std::size_t at) {
        ASSERT_LE(from + count, left.size());
        ASSERT_LE(at + count, speech_.size());
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(left[from + i], speech_[at + i]) << "frame " << i << " of " << count;
        }
    }

    static inline std::unique_ptr<testing_support::TempFolder> folder_;
    static inline std::vector<float> speech_;  // speech48, decoded
};

TEST_F(MixerRealTimeTest, RenderAllocatesNothingWhileSoundsPlaySeekAndFire) {
    const auto speech = Clip("speech48");
    const auto music = Clip("music44");
    const auto click = AudioClip::FromSamples("click", std::vector<float>(2400, 0.1f), 1, kRate);
    const auto hum = AudioClip::FromSamples("hum", std::vector<float>(9600, 0.05f), 1, kRate);
    ASSERT_TRUE(speech && music && speech->Streams() && music->Streams());

    Mixer mixer(kRate);
    const auto voice = mixer.AddChannel();
    mixer.SetClip(voice, speech);
    mixer.Play(voice);
    const auto background = mixer.AddChannel();
    mixer.SetClip(background, music);
    mixer.SetLoop(background, true);
    mixer.Play(background);
    const auto effects = mixer.AddChannel();
    mixer.SetClip(effects, hum);
    mixer.SetLoop(effects, true);
    mixer.Play(effects);
    Mixer::ChannelId visitor = 0;

    std::vector<float> out(2 * kBlock);
    long allocations = 0;
    double energy = 0;
    int mostOneShots = 0;
    for (int i = 0; i < 700; ++i) {  // 7.5 s
        if (i % 37 == 0) {
            mixer.Seek(background, (i * 7919) % music->FrameCount());
        }
        if (i % 5 == 0) {
            mixer.PlayOneShot(effects, click, 1);
        }
        if (i % 90 == 10) {
            mixer.PlayOneShot(effects, music, 0.5f);  // a streamed one-shot
        }
        if (i % 23 == 0) {
            mixer.SetGain(background, 0.2f + 0.01f * static_cast<float>(i % 50));
        }
        if (i % 41 == 0) {
            mixer.Pause(voice);
        } else if (i % 41 == 4) {
            mixer.UnPause(voice);
        }
        if (i % 97 == 0) {
            mixer.SetLoop(voice, i % 2 == 0);
        }
        if (i % 150 == 75) {
            mixer.Stop(voice);
            mixer.Play(voice);
        }
        if (i % 200 == 100) {
            mixer.SetClip(background, i % 400 == 100 ? speech : music);
            mixer.Play(background);
        }
        if (i % 60 == 30) {
            visitor = mixer.AddChannel();
            mixer.SetClip(visitor, music);
            mixer.Play(visitor);
        } else if (i % 60 == 50) {
            mixer.RemoveChannel(visitor);
        }
        mixer.Sync();
        mostOneShots = std::max(mostOneShots, mixer.View(effects).oneShots);
        // Every other block the renderer waits for the decoder first, so that the streamed
        // sounds really play; in the others the commands arrive inside Render.
        int frames = kBlock;
        if (i % 2 == 0) {
            frames = mixer.WaitForDecoder(kBlock);
        }
        {
            const testing_support::AllocationCount count;
            mixer.Render(out.data(), frames);
            allocations += count.Total();
        }
        for (int s = 0; s < 2 * frames; ++s) {
            energy += static_cast<double>(out[s]) * out[s];
        }
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(energy, 0);
    EXPECT_GT(mostOneShots, 1);
    EXPECT_TRUE(mixer.View(background).playing);
}

TEST_F(MixerRealTimeTest, AStreamedClipIsReadOnlyByTheDecoderAndPlaysItsOwnSamples) {
    WatchedReader::Counts counts;
    counts.renderThread = std::this_thread::get_id();
    const auto file = File("speech48");
    const std::int64_t length = static_cast<std::int64_t>(speech_.size());
    const auto clip = AudioClip::FromReaders("speech", 1, kRate, length, [&] {
        std::string error;
        return std::make_unique<WatchedReader>(engine::VorbisStream::Open(file, error), counts);
    });
    Mixer mixer(kRate);
    const auto channel = mixer.AddChannel();
    mixer.SetClip(channel, clip);
    mixer.Play(channel);
    std::vector<float> left;

    RenderInStep(mixer, kRate, left);  // the first second
    ExpectSpeech(left, 0, kRate, 0);
    mixer.Seek(channel, 10 * kRate);
    RenderInStep(mixer, kRate / 2, left);
    ExpectSpeech(left, kRate, kRate / 2, 10 * kRate);
    // Looping over the end: on into the clip's start.
    mixer.SetLoop(channel, true);
    mixer.Seek(channel, length - 12000);
    RenderInStep(mixer, 24000, left);
    ExpectSpeech(left, 72000, 12000, static_cast<std::size_t>(length) - 12000);
    ExpectSpeech(left, 84000, 12000, 0);
    mixer.Sync();
    EXPECT_EQ(mixer.View(channel).position, 12000);

    // Without the loop the end is seen on the very frame; playing again starts over.
    mixer.SetLoop(channel, false);
    mixer.Seek(channel, length - 1000);
    RenderInStep(mixer, 999, left);
    mixer.Sync();
    EXPECT_TRUE(mixer.View(channel).playing);
    RenderInStep(mixer, 1, left);
    mixer.Sync();
    EXPECT_FALSE(mixer.View(channel).playing);
    EXPECT_EQ(mixer.View(channel).position, 0);
    mixer.Play(channel);
    RenderInStep(mixer, 4800, left);
    ExpectSpeech(left, left.size() - 4800, 4800, 0);

    EXPECT_EQ(counts.onRenderThread.load(), 0) << "the thread that renders read the file";
    EXPECT_GT(counts.elsewhere.load(), 10);
}

TEST_F(MixerRealTimeTest, AStreamedClipPlaysExactlyAsTheSameClipInMemory) {
    // Below, at and above the output rate; at twice it a step may land past the clip's end.
    for (const int rate : {22050, 44100, 48000, 96000}) {
        SCOPED_TRACE(rate);
        const std::int64_t length = 3 * rate;
        std::vector<float> samples(static_cast<std::size_t>(length));
        RampReader(length).Read(samples.data(), static_cast<int>(length));
        const auto inMemory = AudioClip::FromSamples("ramp", std::move(samples), 1, rate);
        const auto streamed = AudioClip::FromReaders(
            "ramp", 1, rate, length, [length] { return std::make_unique<RampReader>(length); });
        ASSERT_TRUE(streamed->Streams() && !inMemory->Streams());

        struct Run {
            Mixer mixer{kRate};
            Mixer::ChannelId channel = mixer.AddChannel();
            std::vector<float> left;
            std::vector<Mixer::ChannelView> views;
        };
        Run runs[2];
        const std::shared_ptr<AudioClip> clips[2] = {inMemory, streamed};
        const auto both = [&](auto step) {
            for (int i = 0; i < 2; ++i) {
                step(runs[i], clips[i]);
            }
        };
        const auto render = [&](double seconds) {
            both([&](Run& run, const std::shared_ptr<AudioClip>&) {
                RenderInStep(run.mixer, static_cast<int>(seconds * kRate), run.left);
                run.mixer.Sync();
                run.views.push_back(run.mixer.View(run.channel));
            });
        };
        both([](Run& run, const auto& clip) {
            run.mixer.SetClip(run.channel, clip);
            run.mixer.Play(run.channel);
        });
        render(0.5);
        both([&](Run& run, const auto&) { run.mixer.Seek(run.channel, rate); });
        render(0.25);
        both([&](Run& run, const auto&) {
            run.mixer.SetLoop(run.channel, true);
            run.mixer.Seek(run.channel, length - rate / 10);
        });
        render(0.3);  // over the end and on
        both([&](Run& run, const auto&) {
            run.mixer.SetLoop(run.channel, false);
            run.mixer.Seek(run.channel, length - rate / 20 - 1);
        });
        render(0.1);  // ends on the way
        both([](Run& run, const auto&) { run.mixer.Play(run.channel); });
        render(0.1);  // from the start again
        both([&](Run& run, const auto&) {
            run.mixer.Pause(run.channel);
            run.mixer.Seek(run.channel, 2 * rate + 7);
        });
        render(0.05);
        both([&](Run& run, const auto& clip) {
            run.mixer.UnPause(run.channel);
            run.mixer.PlayOneShot(run.channel, clip, 0.5f);
        });
        render(0.2);
        both([](Run& run, const auto&) {
            run.mixer.Stop(run.channel);
            run.mixer.Play(run.channel);
        });
        render(0.1);

        ASSERT_EQ(runs[0].left.size(), runs[1].left.size());
        for (std::size_t i = 0; i < runs[0].left.size(); ++i) {
            ASSERT_EQ(runs[0].left[i], runs[1].left[i]) << "frame " << i;
        }
        for (std::size_t i = 0; i < runs[0].views.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runs[0].views[i].playing, runs[1].views[i].playing);
            EXPECT_EQ(runs[0].views[i].position, runs[1].views[i].position);
            EXPECT_EQ(runs[0].views[i].oneShots, runs[1].views[i].oneShots);
        }
        EXPECT_FALSE(runs[1].views[3].playing) << "the end was reached";
    }
}

// Every output frame is the clip read at its exact place between two frames, whatever the
// block sizes cut: from memory in stereo, streamed in mono, below, at and above the output
// rate, up to the clip's last frame.
TEST_F(MixerRealTimeTest, EveryOutputFrameIsTheClipInterpolatedAtItsPlace) {
    for (const int rate : {22050, 44100, 48000, 96000}) {
        const std::int64_t length = rate / 2 + 17;
        std::vector<float> stereo(2 * static_cast<std::size_t>(length));
        for (std::int64_t i = 0; i < length; ++i) {
            stereo[2 * i] = static_cast<float>(i) / kRampScale;
            stereo[2 * i + 1] = -static_cast<float>(i) / kRampScale;
        }
        const std::shared_ptr<AudioClip> clips[] = {
            AudioClip::FromSamples("ramp", std::move(stereo), 2, rate),
            AudioClip::FromReaders("ramp", 1, rate, length,
                                   [length] { return std::make_unique<RampReader>(length); }),
        };
        for (const auto& clip : clips) {
            SCOPED_TRACE(std::to_string(rate) + (clip->Streams() ? " streamed" : " in memory"));
            Mixer mixer(kRate);
            const auto channel = mixer.AddChannel();
            mixer.SetClip(channel, clip);
            mixer.Play(channel);
            const std::int64_t frames = (length - 1) * kRate / rate + 1;  // to the last frame
            std::vector<float> out(2 * static_cast<std::size_t>(frames));
            const int blocks[] = {1, 333, 1024, 7, 4096};
            for (std::int64_t done = 0, b = 0; done < frames; ++b) {
                const int want =
                    static_cast<int>(std::min<std::int64_t>(blocks[b % 5], frames - done));
                const int n = mixer.WaitForDecoder(want);
                mixer.Render(out.data() + 2 * done, n);
                done += n;
            }
            const float toWeight = 1.0f / static_cast<float>(kRate);
            for (std::int64_t j = 0; j < frames; ++j) {
                const std::int64_t at = j * rate / kRate;
                const float a = static_cast<float>(at) / kRampScale;
                const float next = at + 1 < length ? static_cast<float>(at + 1) / kRampScale : a;
                const float t = static_cast<float>(j * rate % kRate) * toWeight;
                const float expected = a + (next - a) * t;
                ASSERT_EQ(out[2 * j], expected) << "output frame " << j;
                ASSERT_EQ(out[2 * j + 1], clip->Streams() ? expected : -expected);
            }
        }
    }
}

TEST_F(MixerRealTimeTest, ASoundNotDecodedInTimeHoldsAndGoesOnFromTheSameFrame) {
    // One Render asks for twice what a full buffer holds: the sound stops where its buffer
    // runs out (above the output rate, stepping over frames not decoded yet) and goes on from
    // there, as the same clip in memory does without the gap.
    for (const int rate : {44100, 130000}) {
        SCOPED_TRACE(rate);
        const std::int64_t length = 10 * rate;
        std::vector<float> samples(static_cast<std::size_t>(length));
        RampReader(length).Read(samples.data(), static_cast<int>(length));
        const auto inMemory = AudioClip::FromSamples("ramp", std::move(samples), 1, rate);
        const auto streamed = AudioClip::FromReaders(
            "ramp", 1, rate, length, [length] { return std::make_unique<RampReader>(length); });
        Mixer late(kRate);
        Mixer reference(kRate);
        for (auto [mixer, clip] : {std::pair{&late, streamed}, std::pair{&reference, inMemory}}) {
            mixer->SetClip(mixer->AddChannel(), clip);
            mixer->Play(1);
        }
        late.WaitForDecoder(1 << 20);  // as full as it gets
        const int block =
            static_cast<int>(2LL * engine::MixerDecoder::kBufferFrames * kRate / rate);
        std::vector<float> out(2 * static_cast<std::size_t>(block));
        late.Render(out.data(), block);
        int held = 1;
        while (held < block && out[2 * held] != 0.f) {
            ++held;
        }
        ASSERT_LT(held, block) << "the block ran short";
        for (int i = held; i < block; ++i) {
            ASSERT_EQ(out[2 * i], 0.f) << "silent from where the buffer ran out, at " << held;
        }
        std::vector<float> expected;
        RenderInStep(reference, held + kRate / 2, expected);
        for (int i = 0; i < held; ++i) {
            ASSERT_EQ(out[2 * i], expected[i]) << i;
        }
        std::vector<float> after;
        RenderInStep(late, kRate / 2, after);
        for (int i = 0; i < kRate / 2; ++i) {
            ASSERT_EQ(after[i], expected[held + i]) << i;
        }
        late.Sync();
        reference.Sync();
        EXPECT_EQ(late.View(1).position, reference.View(1).position);
    }
}

TEST_F(MixerRealTimeTest, TheDecoderKeepsAheadOfARenderThreadThatWaitsForIt) {
    Mixer mixer(kRate);
    const auto speech = mixer.AddChannel();
    mixer.SetClip(speech, Clip("speech48"));
    mixer.Play(speech);
    // Silent, but decoded, sought and fired at all the while.
    const auto busy = mixer.AddChannel();
    mixer.SetGain(busy, 0);
    mixer.SetClip(busy, Clip("music44"));
    mixer.SetLoop(busy, true);
    mixer.Play(busy);
    const auto music = Clip("music44");

    RenderThread device(mixer, true);
    for (int checkpoint = 1; checkpoint <= 48; ++checkpoint) {  // 12 s
        ASSERT_TRUE(device.WaitUntilRendered(checkpoint * kRate / 4));
        mixer.Seek(busy, checkpoint * 20011 % music->FrameCount());
        if (checkpoint % 4 == 0) {
            mixer.PlayOneShot(busy, music, 1);
        }
        if (checkpoint % 12 == 0) {
            mixer.SetClip(busy, music);
            mixer.Play(busy);
        }
        mixer.Sync();
    }
    const std::vector<float>& left = device.Stop();
    ASSERT_GE(left.size(), static_cast<std::size_t>(12 * kRate));
    ExpectSpeech(left, 0, 12 * kRate, 0);
}

TEST_F(MixerRealTimeTest, ARenderThreadThatNeverWaitsGoesOnThroughSeeksAndChanges) {
    Mixer mixer(kRate);
    const auto speech = Clip("speech48");
    const auto music = Clip("music44");
    const auto click = AudioClip::FromSamples("click", std::vector<float>(480, 0.1f), 1, kRate);
    std::vector<Mixer::ChannelId> channels;
    for (int i = 0; i < 3; ++i) {
        channels.push_back(mixer.AddChannel());
        mixer.SetClip(channels.back(), i == 1 ? music : speech);
        mixer.SetLoop(channels.back(), true);
        mixer.Play(channels.back());
    }

    RenderThread device(mixer, false);
    Mixer::ChannelId paused = 0;
    for (int checkpoint = 1; checkpoint <= 200; ++checkpoint) {
        ASSERT_TRUE(device.WaitUntilRendered(checkpoint * 4 * kBlock));
        const auto channel = channels[static_cast<std::size_t>(checkpoint) % channels.size()];
        mixer.Seek(channel, checkpoint * 15013 % speech->FrameCount());
        mixer.PlayOneShot(channel, checkpoint % 10 == 0 ? music : click, 1);
        if (checkpoint % 25 == 0) {
            mixer.RemoveChannel(channels.front());
            channels.erase(channels.begin());
            channels.push_back(mixer.AddChannel());
            mixer.SetClip(channels.back(), checkpoint % 50 == 0 ? music : speech);
            mixer.SetLoop(channels.back(), true);
            mixer.Play(channels.back());
        }
        if (checkpoint % 30 == 0) {
            paused = channel;
            mixer.Pause(paused);
            mixer.SetLoop(paused, false);
        } else if (checkpoint % 30 == 3) {
            mixer.UnPause(paused);
            mixer.SetLoop(paused, true);
        }
        mixer.Sync();
    }
    // How much of it sounded depends on how the machine shared its cores between the two
    // threads (on a loaded one the decoder may never catch up): only its being whole counts.
    const std::vector<float>& left = device.Stop();
    EXPECT_GE(left.size(), static_cast<std::size_t>(200 * 4 * kBlock));
    for (const float s : left) {
        ASSERT_TRUE(std::isfinite(s) && std::abs(s) < 16.f) << "a sample out of all reason: " << s;
    }

    // Back on one thread, the mixer is whole: every channel there, playing where it is told.
    mixer.SetClip(channels.back(), speech);
    mixer.Play(channels.back());
    mixer.Seek(channels.back(), 1000);
    std::vector<float> rest;
    RenderInStep(mixer, kBlock, rest);
    mixer.Sync();
    EXPECT_EQ(mixer.ChannelCount(), 3u);
    EXPECT_TRUE(mixer.View(channels.back()).playing);
    EXPECT_EQ(mixer.View(channels.back()).position, 1000 + kBlock);
}

TEST_F(MixerRealTimeTest, CommandsBeyondTheQueueFollowInOrder) {
    // Many more commands than the queue holds, with nothing rendering meanwhile (a device that
    // has not started yet): the rest wait on the main thread and follow in order.
    const auto clip = AudioClip::FromSamples("tone", std::vector<float>(48000, 0.1f), 1, kRate);
    Mixer mixer(kRate);
    std::vector<Mixer::ChannelId> channels;
    for (int i = 0; i < 400; ++i) {
        channels.push_back(mixer.AddChannel());
        mixer.SetClip(channels.back(), clip);
        mixer.Play(channels.back());
        mixer.Seek(channels.back(), i * 10);
        mixer.Pause(channels.back());
    }
    float out[2];
    for (int round = 0; round < 2; ++round) {  // 2000 commands, 1024 a Render
        mixer.Render(out, 0);
        mixer.Sync();
    }
    for (const auto channel : channels) {
        mixer.UnPause(channel);
    }
    mixer.Render(out, 1);
    mixer.Sync();
    EXPECT_NEAR(out[0], 0.1 * 400, 1e-3) << "every channel plays its clip";
    for (int i = 0; i < 400; ++i) {
        const Mixer::ChannelView view = mixer.View(channels[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(view.playing && !view.paused) << i;
        ASSERT_EQ(view.position, i * 10 + 1) << "sought after it was given its clip: " << i;
    }
}

}  // namespace
