// PictureLibrary: SDL_image, loaded the first time a picture is read or saved.
//
// Most runs draw their first frame long before any picture file or downloaded ad is decoded,
// so the app does not link SDL_image (and the image formats behind it) but opens it on first
// use. When it cannot be opened, that is logged once and every picture reads as none and
// every save fails, as a broken file would; nothing else changes.
//
// Safe from any thread: opening it is behind a lock.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

namespace sdl {

struct PictureLibrary {
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_LoadPNG_RW) loadPng = nullptr;
    decltype(&IMG_LoadJPG_RW) loadJpg = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;

    // The library, opened on the first call; null when it cannot be opened.
    static const PictureLibrary* Get();
    // The file that Get() opens while none is open yet (tests name a missing one).
    static void SetFileName(std::string file);
};

// Saves `surface` as a PNG file, `scale` times larger each way (pixels repeated, so a
// screenshot stays sharp); false when it cannot (SDL_GetError says why).
bool SavePng(const PictureLibrary& library, SDL_Surface* surface, const std::filesystem::path& file,
             int scale);

inline constexpr const char* kPictureLibraryFile = "libSDL2_image-2.0.so.0";

}  // namespace sdl
