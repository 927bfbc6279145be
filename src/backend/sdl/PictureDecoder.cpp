#include "backend/sdl/PictureDecoder.h"

#include "backend/sdl/PictureLibrary.h"
#include "backend/sdl/SdlHandles.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <utility>

namespace sdl {
namespace {

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Width and height from a PNG's header chunk.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(
    std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    return std::pair{BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4)};
}

// Whether every chunk of a PNG lies within the bytes, up to its end chunk. A chunk that claims
// more bytes than there are would keep the decoder reading (and inflating) for a long time.
bool WholePng(std::span<const std::uint8_t> bytes) {
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = BigEndian(bytes, at, 4);
        if (length > bytes.size() - at - 12) {
            return false;
        }
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

// Width and height from a JPEG's first start-of-frame segment.
std::optional<std::pair<std::uint32_t, std::uint32_t>> JpegSize(
    std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const std::uint32_t length = BigEndian(bytes, at + 2, 2);
        // Start of frame: every SOFn but the DHT, JPG and DAC markers that share the range.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            if (at + 9 > bytes.size()) {
                return std::nullopt;
            }
            return std::pair{BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2)};
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2) {
            return std::nullopt;  // the picture data before any frame header
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<engine::Image> DecodePicture(std::span<const std::uint8_t> bytes) {
    auto size = PngSize(bytes);
    const bool png = size.has_value();
    if (!png) {
        size = JpegSize(bytes);
    } else if (!WholePng(bytes)) {
        return nullptr;
    }
    if (!size || size->first == 0 || size->second == 0 || size->first > kMaxPictureSide ||
        size->second > kMaxPictureSide) {
        return nullptr;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return nullptr;
    }
    const PictureLibrary* library = PictureLibrary::Get();
    if (!library) {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        return nullptr;
    }
    // The format's own decoder: SDL_image's guess would read the bytes after a JPEG header
    // as any format it knows (an SVG picture, say).
    const SurfaceHandle decoded(png ? library->loadPng(stream) : library->loadJpg(stream));
    SDL_RWclose(stream);
    if (!decoded) {
        return nullptr;
    }
    const SurfaceHandle converted(
        SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    SDL_Surface* rgba = converted.get();
    if (!rgba) {
        return nullptr;
    }
    auto image = engine::Image::Create(rgba->w, rgba->h);
    std::vector<std::uint8_t>& pixels = image->EditPixels();
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * row,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    row);
    }
    SDL_UnlockSurface(rgba);
    return image;
}

}  // namespace sdl
