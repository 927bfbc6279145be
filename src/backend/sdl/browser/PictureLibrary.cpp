// The web page's pictures: there is no SDL_image to open, so PNG and JPEG are decoded (and
// shots written) by the small stb decoders linked into the page. Always there; the file name
// is not used.
#include "backend/sdl/PictureLibrary.h"

#include <cstdint>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/platform/Files.h"

namespace sdl {
namespace {

// RGBA pixels into a surface of their own.
SDL_Surface* FromBytes(const std::uint8_t* bytes, int size) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, size, &width, &height, &channels, 4);
    if (!pixels) {
        SDL_SetError("cannot decode the picture: %s", stbi_failure_reason());
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_LockSurface(surface);
        for (int y = 0; y < height; ++y) {
            SDL_memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                       pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4,
                       static_cast<std::size_t>(width) * 4);
        }
        SDL_UnlockSurface(surface);
    }
    stbi_image_free(pixels);
    return surface;
}

SDL_Surface* Load(const char* file) {
    // As large as a picture of the largest side a decoder takes could be.
    constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
    const auto bytes = engine::Files::Read(file, kMaxFileBytes);
    if (!bytes) {
        SDL_SetError("cannot read %s", file);
        return nullptr;
    }
    return FromBytes(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                     static_cast<int>(bytes->size()));
}

SDL_Surface* LoadStream(SDL_RWops* stream) {
    const Sint64 size = SDL_RWsize(stream);
    if (size <= 0 || size > INT32_MAX) {
        SDL_SetError("cannot read the picture");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (SDL_RWread(stream, bytes.data(), 1, bytes.size()) != bytes.size()) {
        SDL_SetError("cannot read the picture");
        return nullptr;
    }
    return FromBytes(bytes.data(), static_cast<int>(bytes.size()));
}

int SavePng(SDL_Surface* surface, const char* file) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return -1;
    }
    SDL_LockSurface(rgba);
    const int written = stbi_write_png(file, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (!written) {
        SDL_SetError("cannot write %s", file);
        return -1;
    }
    return 0;
}

}  // namespace

const PictureLibrary* PictureLibrary::Get() {
    static const PictureLibrary library{Load, LoadStream, LoadStream, SavePng};
    return &library;
}

void PictureLibrary::SetFileName(std::string /*file*/) {}

}  // namespace sdl
