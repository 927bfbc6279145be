// Saving a frame as PNG, enlarged by repeating pixels: the same for every picture library
// (SDL_image on the desktop, the page's own in the browser).
#include "backend/sdl/PictureLibrary.h"

#include "backend/sdl/SdlHandles.h"

namespace sdl {

bool SavePng(const PictureLibrary& library, SDL_Surface* surface, const std::filesystem::path& file,
             int scale) {
    if (!surface || !library.savePng) {
        return false;
    }
    if (scale <= 1) {
        return library.savePng(surface, file.c_str()) == 0;
    }
    const SurfaceHandle large(SDL_CreateRGBSurfaceWithFormat(
        0, surface->w * scale, surface->h * scale, 32, surface->format->format));
    if (!large) {
        return false;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    // Same format both sides, so SDL stretches by repeating pixels.
    if (SDL_BlitScaled(surface, nullptr, large.get(), nullptr) != 0) {
        return false;
    }
    return library.savePng(large.get(), file.c_str()) == 0;
}

}  // namespace sdl
