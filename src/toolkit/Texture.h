// Texture: a widget that shows a whole image (a downloaded picture, say), or part of it.
#pragma once

#include <memory>

#include "engine/render/Image.h"
#include "toolkit/Widget.h"

namespace toolkit {

class Texture : public Widget {
public:
    const std::shared_ptr<engine::Image>& GetImage() const { return image_; }
    void SetImage(std::shared_ptr<engine::Image> image);
    // The part of the image shown, in 0..1 from the top left: x, y, width, height.
    void SetUvRect(float x, float y, float width, float height);

protected:
    void OnFill(WidgetGeometry& geometry) override;

private:
    std::shared_ptr<engine::Image> image_;
    float uvX_ = 0, uvY_ = 0, uvWidth_ = 1, uvHeight_ = 1;
};

}  // namespace toolkit
