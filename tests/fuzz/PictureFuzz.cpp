// The picture decoder over any bytes: a picture it answers is the size it says, within the
// largest side it takes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "backend/sdl/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = sdl::DecodePicture(std::span<const std::uint8_t>(data, size));
    if (!image) {
        return 0;
    }
    if (image->Width() <= 0 || image->Height() <= 0 || image->Width() > sdl::kMaxPictureSide ||
        image->Height() > sdl::kMaxPictureSide) {
        fuzz::Fail("a picture past the largest side was decoded");
    }
    if (image->Pixels().size() !=
        static_cast<std::size_t>(image->Width()) * static_cast<std::size_t>(image->Height()) * 4) {
        fuzz::Fail("the pixels do not fill the picture");
    }
    return 0;
}
