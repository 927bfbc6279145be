// Image: pixels the draw list refers to.
//
// An image either holds its RGBA pixels in memory (the glyph atlas, images made in code) or
// names a picture file that the backend decodes (sprite atlases). Its id never changes; its
// version goes up whenever its pixels change, so a backend knows when to upload it again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Image {
public:
    // In-memory pixels, all transparent white.
    static std::shared_ptr<Image> Create(int width, int height);
    // A picture file of the given size, decoded by the backend.
    static std::shared_ptr<Image> FromFile(std::filesystem::path file, int width, int height);

    std::uint64_t Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint64_t Version() const { return version_; }
    const std::filesystem::path& File() const { return file_; }
    bool HasPixels() const { return !pixels_.empty(); }
    // RGBA, row by row from the top.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::vector<std::uint8_t>& EditPixels() {
        ++version_;
        return pixels_;
    }
    // Grows the image, keeping what it holds at the top left.
    void Resize(int width, int height);

private:
    Image(int width, int height);
    std::uint64_t id_;
    int width_;
    int height_;
    std::uint64_t version_ = 1;
    std::filesystem::path file_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
