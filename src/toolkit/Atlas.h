// Atlas: many small pictures (sprites) packed into one image, found by name.
//
// An atlas resource is a small index file "<path>.atlas" next to its picture:
//
//     image icons.png 1024 512
//     sprite button_play_01 0 0 128 128
//     sprite frame_rounded 128 0 96 96 24 24 24 24     <- x y w h, then borders l t r b
//
// Pixel rectangles count from the picture's top left. Borders mark the edges that a sliced
// sprite keeps unstretched. Lines that do not parse, and a second image line, are logged and
// skipped.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace toolkit {

struct SpriteFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
};

class Atlas {
public:
    Atlas(std::string name, std::shared_ptr<engine::Image> image, std::vector<SpriteFrame> frames);

    // The atlas resource at `path`, loaded once; nullptr (logged once) when it is missing or
    // holds no usable sprites.
    static std::shared_ptr<Atlas> Load(const std::string& path);
    // Reads an index; `folder` is where its picture lies.
    static std::shared_ptr<Atlas> Parse(std::string_view index, const std::string& name,
                                        const std::string& folder);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<engine::Image>& GetImage() const { return image_; }
    const SpriteFrame* Find(std::string_view sprite) const;
    std::vector<std::string> SpriteNames() const;

private:
    std::string name_;
    std::shared_ptr<engine::Image> image_;
    std::map<std::string, SpriteFrame, std::less<>> frames_;
};

}  // namespace toolkit
