// The yardstick for the app's start-up and memory: a bare SDL program that opens what the app
// opens (a window, a renderer and the audio device), draws one frame, and exits. Given a number
// of frames, it goes on drawing that many at about 60 a second while the device plays a quiet
// tone: the bare cost of a track playing.
//
// Where there is no display it uses SDL's dummy video driver, and where there is no sound card
// its dummy audio driver, so that it still opens both; SDL_VIDEODRIVER and SDL_AUDIODRIVER
// choose others (x11 under Xvfb, disk).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRate = 48000;

void FillTone(void* userdata, Uint8* stream, int length) {
    double& phase = *static_cast<double*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = length / static_cast<int>(2 * sizeof(float));
    for (int i = 0; i < frames; ++i) {
        const float value = 0.05f * static_cast<float>(std::sin(phase));
        phase += 2 * M_PI * 440.0 / kRate;
        out[2 * i] = out[2 * i + 1] = value;
    }
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name); value && *value) {
            return true;
        }
    }
    return false;
}

int Fail(const char* what) {
    std::fprintf(stderr, "bare_sdl_frame: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    if (!HasDisplay() && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return Fail("no video");
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          720, 1280, SDL_WINDOW_RESIZABLE);
    if (!window) {
        return Fail("no window");
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        return Fail("no renderer");
    }
    double phase = 0;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = FillTone;
    want.userdata = &phase;
    SDL_AudioSpec have{};
    // SDL leaves its dummy driver out of its own search, so without a sound card it is asked
    // for by name.
    SDL_AudioDeviceID device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device == 0 && !std::getenv("SDL_AUDIODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
    }
    if (device == 0) {
        return Fail("no audio device");
    }
    SDL_PauseAudioDevice(device, 0);
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 83, 73, 151, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (frame + 1 < frames) {
            SDL_Delay(16);
        }
    }
    SDL_CloseAudioDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
