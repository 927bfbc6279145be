/*
 * Renders the engine's draw list into an SDL surface in memory, then saves that surface as a PNG
 * or reads single pixels from it. Paint compares the surface with the platform's current screen
 * size and rebuilds surface, renderer and painter together when they differ. SaveFrame paints
 * first, while PixelAt reads what an earlier paint left.
 */
#include "backend/sdl/OffscreenScreen.h"

#include <SDL.h>

#include "backend/sdl/Painter.h"
#include "backend/sdl/PictureLibrary.h"
#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"

namespace sdl {

std::unique_ptr<OffscreenScreen> OffscreenScreen::Create(int /*width*/, int /*height*/) {
    // The constructor is private, so make_unique could not reach it.
    return std::unique_ptr<OffscreenScreen>(new OffscreenScreen());
}

void OffscreenScreen::MakeSurface(int width, int height) {
    // The painter holds the renderer's pointer and the renderer draws into the surface, so each
    // goes before the thing it depends on.
    painter_.reset();
    renderer_.reset();
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface_) {
        engine::Log::Error(std::string("OffscreenScreen: no surface: ") + SDL_GetError());
        return;
    }
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        engine::Log::Error(std::string("OffscreenScreen: no renderer: ") + SDL_GetError());
        return;
    }
    painter_ = std::make_unique<Painter>(renderer_.get());
}

OffscreenScreen::~OffscreenScreen() = default;

void OffscreenScreen::Paint() {
    const auto& facts = engine::Platform::Current().Facts();
    if (!surface_ || surface_->w != facts.screenWidth || surface_->h != facts.screenHeight) {
        MakeSurface(facts.screenWidth, facts.screenHeight);
    }
    if (painter_) {
        painter_->Paint(engine::FrameDrawList(), background_);
        // SDL may hold draw commands back until the present, and the surface's pixels are read
        // directly afterwards.
        SDL_RenderPresent(renderer_.get());
    }
}

bool OffscreenScreen::SaveFrame(const std::filesystem::path& file, int scale) {
    Paint();
    if (!surface_) {
        return false;
    }
    engine::Files::MakeFolder(file.parent_path());
    const PictureLibrary* library = PictureLibrary::Get();
    if (!library || !SavePng(*library, surface_.get(), file, scale)) {
        engine::Log::Error("OffscreenScreen: cannot save " + file.string() + ": " +
                           (library ? SDL_GetError() : "no picture library"));
        return false;
    }
    return true;
}

engine::Color OffscreenScreen::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        return engine::Color::Clear();
    }
    // Rows lie pitch bytes apart, which can be more than width * 4. Pixel (2, 1) starts at byte
    // pitch + 8, and RGBA32 keeps the bytes in r, g, b, a order on every machine.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + x * 4;
    return engine::Color::FromBytes(p[0], p[1], p[2], p[3]);
}

}  // namespace sdl
