/*
 * Draws one image as a single quad over the widget. The setters store their values and call
 * MarkChanged; OnFill adds nothing while there is no image.
 */
#include "toolkit/Texture.h"

namespace toolkit {

void Texture::SetImage(std::shared_ptr<engine::Image> image) {
    image_ = std::move(image);
    MarkChanged();
}

void Texture::SetUvRect(float x, float y, float width, float height) {
    uvX_ = x;
    uvY_ = y;
    uvWidth_ = width;
    uvHeight_ = height;
    MarkChanged();
}

void Texture::OnFill(WidgetGeometry& geometry) {
    if (!image_) {
        return;
    }
    geometry.image = image_;
    const auto corners = LocalCorners();
    // With the default rect, V is passed as 1 and then 0.
    geometry.AddRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y, uvX_, uvY_ + uvHeight_,
                     uvX_ + uvWidth_, uvY_, engine::Color::White());
}

}  // namespace toolkit
