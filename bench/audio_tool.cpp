// audio_tool: the engine's audio paths as whole commands, to time and measure from outside.
//
//   audio_tool lengths FILE...      each file's length in seconds, one a line (headers only)
//   audio_tool mix FILE [SECONDS]   plays FILE on the headless backend for SECONDS (60) of
//                                   virtual time: decode, resample and mix at 48000 Hz
//   audio_tool memory FILE          plays FILE to its end on the headless backend and prints
//                                   resident memory before, at most while, and after it plays
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "backend/headless/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace {

// A line of /proc/self/status, in kB.
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(std::strlen(key) + 1));
        }
    }
    return -1;
}

int Lengths(int count, char** files) {
    for (int i = 0; i < count; ++i) {
        const auto clip = engine::AudioClip::FromFile(files[i]);
        std::printf("%.6f\n", clip ? clip->Length() : 0.0);
    }
    return 0;
}

int Play(const char* file, double seconds, bool measure) {
    const auto clip = engine::AudioClip::FromFile(file);
    if (!clip) {
        return 1;
    }
    headless::HeadlessBackend backend;
    long frames = 0;
    float last = 0;
    backend.Audio().SetTap([&](const float* s, int count) {
        frames += count;
        last = s[2 * count - 1];
    });
    auto& source = backend.GetScene().CreateRoot("Music").AddComponent<engine::AudioSource>();
    source.SetClip(clip);
    const long before = StatusKb("VmRSS:");
    long most = before;
    source.Play();
    if (measure) {
        seconds = clip->Length() + 0.1;
    }
    for (double done = 0; done < seconds; done += 1) {
        backend.Advance(std::min(1.0, seconds - done));
        most = std::max(most, StatusKb("VmRSS:"));
    }
    if (measure) {
        const double decodedKb = clip->Length() * clip->Rate() * clip->Channels() * 4 / 1024;
        std::printf("clip %.1f s, %d Hz, %d channel(s), streamed %s, ended %s\n", clip->Length(),
                    clip->Rate(), clip->Channels(), clip->Streams() ? "yes" : "no",
                    source.IsPlaying() ? "no" : "yes");
        std::printf("VmRSS before %ld kB, most while playing %ld kB (+%ld kB), after %ld kB\n",
                    before, most, most - before, StatusKb("VmRSS:"));
        std::printf("the decoded track would take %.0f kB\n", decodedKb);
    } else {
        std::printf("%ld frames mixed, the last %.6f\n", frames, last);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "lengths") {
        return Lengths(argc - 2, argv + 2);
    }
    if (mode == "mix" && argc > 2) {
        return Play(argv[2], argc > 3 ? std::atof(argv[3]) : 60.0, false);
    }
    if (mode == "memory" && argc > 2) {
        return Play(argv[2], 0, true);
    }
    std::fprintf(stderr, "usage: audio_tool lengths FILE... | mix FILE [SECONDS] | memory FILE\n");
    return 2;
}
