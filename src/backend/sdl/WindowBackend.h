// WindowBackend: the app in a real desktop window.
//
// It owns the SDL window and renderer, runs the frame loop on the system clock, turns mouse,
// touch and keys into the UI camera's pointer calls and the engine's input, keeps the
// platform facts in step with the window (its pixel size on HiDPI screens, the orientation
// from its shape, a simulated safe area), and paints each frame's draw list.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/sdl/SdlHandles.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/ScreenCapture.h"
#include "engine/time/Clock.h"

namespace sdl {

class Painter;

// Insets of the safe area from each edge, in pixels.
struct SafeInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class WindowBackend : public engine::Platform, public engine::ScreenCapture {
public:
    struct Options {
        int width = 720;
        int height = 1280;
        SafeInsets safeInsets;
        std::string title = "Merry Larks";
    };

    // nullptr when no window can be opened; `error` says why in one line.
    static std::unique_ptr<WindowBackend> Create(const Options& options, std::string& error);
    ~WindowBackend() override;

    engine::Scene& GetScene() { return *scene_; }
    engine::FrameLoop& Loop() { return *loop_; }

    // Runs frames until the window closes or something asks to quit.
    void Run();
    void RunOneFrame();

    // Platform
    void OpenUrl(const std::string& url) override;
    void SetResolution(int width, int height, bool fullScreen) override;
    void SetKeepScreenAwake(bool awake) override;
    void DisplayResolution(int& width, int& height) const override;
    // Turns the window as a device would turn: its sides swap, and so do the insets.
    void Rotate() override;

    // ScreenCapture
    bool SaveFrame(const std::filesystem::path& file, int scale = 1) override;

private:
    WindowBackend() = default;
    void PollEvents();
    void UpdateFacts();
    engine::Vector2 ToPixels(int x, int y) const;

    Options options_;
    WindowHandle window_;
    RendererHandle renderer_;
    std::unique_ptr<Painter> painter_;
    engine::SystemClock clock_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::FrameLoop> loop_;
};

}  // namespace sdl
