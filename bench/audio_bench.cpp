// Audio: reading the lengths of a menu's worth of tracks, and decoding and mixing a track.
//
// The tracks are made once with sox and oggenc in <temp>/merrylarks-audio-bench and kept for
// later runs (and for audio_tool): 14 speech-like tracks of about three minutes (mono,
// 22050 Hz, pink noise in syllable-rate bursts), and one stereo 44100 Hz minute of music-like
// tones.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/OggProbe.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
    return fs::temp_directory_path() / "merrylarks-audio-bench";
}

bool Make(const fs::path& ogg, const std::string& soxArguments) {
    if (fs::exists(ogg)) {
        return true;
    }
    const fs::path wav = fs::path(ogg).replace_extension(".wav");
    const std::string command = "sox -n -b 16 " + soxArguments + " && oggenc -Q -q 3 '" +
                                wav.string() + "' -o '" + ogg.string() + "'";
    const bool made = std::system(command.c_str()) == 0;
    std::error_code ignored;
    fs::remove(wav, ignored);
    return made;
}

// The 14 tracks, made when missing; empty when the tools failed.
const std::vector<fs::path>& Tracks() {
    static const std::vector<fs::path> tracks = [] {
        fs::create_directories(Folder());
        std::vector<fs::path> made;
        for (int i = 1; i <= 14; ++i) {
            const fs::path ogg = Folder() / ("track" + std::to_string(i) + ".ogg");
            const fs::path wav = fs::path(ogg).replace_extension(".wav");
            if (!Make(ogg, "-r 22050 -c 1 '" + wav.string() + "' synth " + std::to_string(170 + i) +
                               " pinknoise tremolo 3 90 vol 0.4")) {
                return std::vector<fs::path>();
            }
            made.push_back(ogg);
        }
        return made;
    }();
    return tracks;
}

const fs::path& Minute() {
    static const fs::path minute = [] {
        fs::create_directories(Folder());
        const fs::path ogg = Folder() / "minute.ogg";
        const fs::path wav = fs::path(ogg).replace_extension(".wav");
        return Make(ogg, "-r 44100 -c 2 '" + wav.string() +
                             "' synth 60 sine 220 sine 330 tremolo 2 40 vol 0.5")
                   ? ogg
                   : fs::path();
    }();
    return minute;
}

// What a menu pays to show 14 tracks with their lengths: headers only, no decode.
void BM_ReadLengthsOf14Tracks(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    const auto& tracks = Tracks();
    if (tracks.empty()) {
        state.SkipWithError("sox and oggenc are needed");
        return;
    }
    for (auto _ : state) {
        double total = 0;
        for (const fs::path& track : tracks) {
            total += engine::AudioClip::FromFile(track)->Length();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tracks.size()));
}
BENCHMARK(BM_ReadLengthsOf14Tracks)->Unit(benchmark::kMicrosecond);

// Its floor: the probe alone over the same files (open, first pages, last pages, close).
void BM_ProbeLengthsOf14Tracks(benchmark::State& state) {
    const auto& tracks = Tracks();
    if (tracks.empty()) {
        state.SkipWithError("sox and oggenc are needed");
        return;
    }
    for (auto _ : state) {
        std::int64_t total = 0;
        for (const fs::path& track : tracks) {
            total += engine::OggProbe::Read(track).frames;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tracks.size()));
}
BENCHMARK(BM_ProbeLengthsOf14Tracks)->Unit(benchmark::kMicrosecond);

// The peer of what a length costs through the decoder: libvorbisfile opening each file.
void BM_VorbisfileLengthsOf14Tracks(benchmark::State& state) {
    const auto& tracks = Tracks();
    if (tracks.empty()) {
        state.SkipWithError("sox and oggenc are needed");
        return;
    }
    for (auto _ : state) {
        double total = 0;
        for (const fs::path& track : tracks) {
            OggVorbis_File file;
            if (ov_fopen(track.c_str(), &file) == 0) {
                total += ov_time_total(&file, -1);
                ov_clear(&file);
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tracks.size()));
}
BENCHMARK(BM_VorbisfileLengthsOf14Tracks)->Unit(benchmark::kMicrosecond);

// Decoding and mixing 60 s through the mixer at 48000 Hz, in device-sized blocks of 1024
// frames, as the headless device does: each block waits for the mixer's decoder thread, so the
// time is the whole work of both threads (CPU time counts the whole process). Arg 0: the first
// minute of a speech track (mono 22050 Hz, resampled); arg 1: the stereo 44100 Hz minute.
void BM_DecodeAndMix60Seconds(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    const fs::path file =
        state.range(0) == 0 ? (Tracks().empty() ? fs::path() : Tracks()[0]) : Minute();
    const auto clip = file.empty() ? nullptr : engine::AudioClip::FromFile(file);
    if (!clip) {
        state.SkipWithError("sox and oggenc are needed");
        return;
    }
    state.SetLabel(state.range(0) == 0 ? "mono 22050 Hz" : "stereo 44100 Hz");
    constexpr int kRate = 48000;
    constexpr int kBlock = 1024;
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        engine::Mixer mixer(kRate);
        const auto channel = mixer.AddChannel();
        mixer.SetClip(channel, clip);
        mixer.Play(channel);
        for (int done = 0; done < 60 * kRate;) {
            const int frames = mixer.WaitForDecoder(kBlock);
            mixer.Render(out.data(), frames);
            done += frames;
        }
        mixer.Sync();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 60 * kRate);
}
BENCHMARK(BM_DecodeAndMix60Seconds)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The peer of the above: libvorbisfile alone decoding the same minute of the same file to
// float, nothing mixed. Arg as above.
void BM_VorbisfileDecode60Seconds(benchmark::State& state) {
    const fs::path file =
        state.range(0) == 0 ? (Tracks().empty() ? fs::path() : Tracks()[0]) : Minute();
    if (file.empty()) {
        state.SkipWithError("sox and oggenc are needed");
        return;
    }
    state.SetLabel(state.range(0) == 0 ? "mono 22050 Hz" : "stereo 44100 Hz");
    std::int64_t outputFrames = 0;
    for (auto _ : state) {
        OggVorbis_File vorbis;
        if (ov_fopen(file.c_str(), &vorbis) != 0) {
            state.SkipWithError("cannot open the file");
            return;
        }
        const std::int64_t want = 60 * ov_info(&vorbis, -1)->rate;
        float sum = 0;
        for (std::int64_t done = 0; done < want;) {
            float** pcm = nullptr;
            int link = 0;
            const long got = ov_read_float(&vorbis, &pcm, 1024, &link);
            if (got <= 0) {
                break;
            }
            sum += pcm[0][0];
            done += got;
        }
        benchmark::DoNotOptimize(sum);
        ov_clear(&vorbis);
        outputFrames += 60 * 48000;
    }
    state.SetItemsProcessed(outputFrames);
}
BENCHMARK(BM_VorbisfileDecode60Seconds)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// What one device block of 1024 frames costs the rendering thread (a sound card's callback)
// with N sounds playing, each on its own channel and looping: only the Render call is timed.
// Between blocks the decoder thread catches up, as it does in the time a real device leaves
// between callbacks. Arg 0: N; arg 1: 1 for the streamed speech tracks (mono 22050 Hz,
// resampled), 0 for a two-second stereo 44100 Hz clip in memory.
void BM_RenderBlock(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    const int voices = static_cast<int>(state.range(0));
    const bool streamed = state.range(1) != 0;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    if (streamed) {
        for (const fs::path& track : Tracks()) {
            clips.push_back(engine::AudioClip::FromFile(track));
        }
    } else {
        std::vector<float> samples(2 * 88200);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = 0.25f * static_cast<float>((i / 2) % 100) / 100.f;
        }
        clips.push_back(engine::AudioClip::FromSamples("memory", std::move(samples), 2, 44100));
    }
    if (clips.empty() || !clips[0]) {
        state.SkipWithError("sox and oggenc are needed");
        return;
    }
    state.SetLabel(std::to_string(voices) + (streamed ? " streamed" : " in memory"));
    constexpr int kRate = 48000;
    constexpr int kBlock = 1024;
    engine::Mixer mixer(kRate);
    for (int i = 0; i < voices; ++i) {
        const auto channel = mixer.AddChannel();
        mixer.SetClip(channel, clips[static_cast<std::size_t>(i) % clips.size()]);
        mixer.SetLoop(channel, true);
        mixer.SetGain(channel, 1.f / static_cast<float>(voices));
        mixer.Play(channel);
    }
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        const int frames = mixer.WaitForDecoder(kBlock);
        const auto start = std::chrono::steady_clock::now();
        mixer.Render(out.data(), frames);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(out.data());
        state.SetIterationTime(took.count());
        mixer.Sync();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_RenderBlock)
    ->ArgsProduct({{1, 4, 16}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

#include "QuietMain.h"
