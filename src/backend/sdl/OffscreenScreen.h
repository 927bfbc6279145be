// OffscreenScreen: a screen in memory for headless runs. It paints the frame's draw list with
// SDL's software renderer, so headless screenshots show exactly what a window would.
#pragma once

#include <filesystem>
#include <memory>

#include "backend/sdl/SdlHandles.h"
#include "engine/Math.h"
#include "engine/render/ScreenCapture.h"

namespace sdl {

class Painter;

class OffscreenScreen : public engine::ScreenCapture {
public:
    // The surface is made at the first paint, at the screen size of that moment: a headless
    // run that takes no shot never pays for one. A surface SDL cannot make is logged there.
    static std::unique_ptr<OffscreenScreen> Create(int width, int height);
    ~OffscreenScreen() override;

    void SetBackground(const engine::Color& color) { background_ = color; }
    // Paints the toolkit's current frame draw list, at the platform's current screen size.
    void Paint();
    bool SaveFrame(const std::filesystem::path& file, int scale = 1) override;
    // RGBA of one pixel of the last paint (for tests).
    engine::Color PixelAt(int x, int y) const;

private:
    OffscreenScreen() = default;
    void MakeSurface(int width, int height);

    // Declared in the order they are made: the painter goes first, the surface last.
    SurfaceHandle surface_;
    RendererHandle renderer_;
    std::unique_ptr<Painter> painter_;
    engine::Color background_ = engine::Color::FromBytes(83, 73, 151);
};

}  // namespace sdl
