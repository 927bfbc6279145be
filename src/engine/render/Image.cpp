/*
 * Creates images with unique ids, either with pixels in memory or as a file reference with a
 * stated size, and grows them by copying into a larger buffer.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

std::uint64_t NextId() {
    // Atomic, so images made on different threads still get distinct ids; the first is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

Image::Image(int width, int height)
    : id_(NextId()), width_(std::max(0, width)), height_(std::max(0, height)) {}

std::shared_ptr<Image> Image::Create(int width, int height) {
    std::shared_ptr<Image> image(new Image(width, height));
    image->pixels_.assign(static_cast<std::size_t>(image->width_) * image->height_ * 4, 0);
    // Only the colour bytes become 255; alpha keeps the 0 from assign.
    for (std::size_t i = 0; i < image->pixels_.size(); i += 4) {
        image->pixels_[i] = image->pixels_[i + 1] = image->pixels_[i + 2] = 255;
    }
    return image;
}

std::shared_ptr<Image> Image::FromFile(std::filesystem::path file, int width, int height) {
    std::shared_ptr<Image> image(new Image(width, height));
    image->file_ = std::move(file);
    return image;
}

void Image::Resize(int width, int height) {
    // Neither side ever shrinks: asking 64x256 of a 128x128 image gives 128x256.
    width = std::max(width, width_);
    height = std::max(height, height_);
    if (width == width_ && height == height_) {
        return;
    }
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::size_t i = 0; i < grown.size(); i += 4) {
        grown[i] = grown[i + 1] = grown[i + 2] = 255;
    }
    if (!pixels_.empty()) {
        // Rows are copied one at a time because their byte offsets change: growing from width 2 to
        // 4 moves row 1 from byte 8 to 16.
        for (int y = 0; y < height_; ++y) {
            std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ * 4, width_ * 4,
                        grown.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
        }
    }
    pixels_ = std::move(grown);
    width_ = width;
    height_ = height;
    ++version_;
}

}  // namespace engine
