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
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include <filesystem>
#include <string>

namespace sdl {

// In the web page the same four calls are made by a decoder linked in (backend/sdl/browser), with
// SDL_image's signatures.
struct PictureLibrary {
#ifdef __EMSCRIPTEN__
    SDL_Surface* (*load)(const char* file) = nullptr;
    SDL_Surface* (*loadPng)(SDL_RWops* stream) = nullptr;
    SDL_Surface* (*loadJpg)(SDL_RWops* stream) = nullptr;
    int (*savePng)(SDL_Surface* surface, const char* file) = nullptr;
#else
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_LoadPNG_RW) loadPng = nullptr;
    decltype(&IMG_LoadJPG_RW) loadJpg = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
#endif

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
