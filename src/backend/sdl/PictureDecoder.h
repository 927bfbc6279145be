// DecodePicture: a PNG or JPEG picture from memory (a downloaded ad, say) as RGBA pixels.
//
// The picture's size is read from its header before anything is decoded, and pictures over
// kMaxPictureSide pixels on a side are refused, so a small file that claims a huge picture
// cannot take the memory. Anything that is not a whole PNG or JPEG answers none.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/render/Image.h"

namespace sdl {

inline constexpr int kMaxPictureSide = 4096;

std::shared_ptr<engine::Image> DecodePicture(std::span<const std::uint8_t> bytes);

}  // namespace sdl
