// Sprite: a widget that shows one sprite of an atlas, by name.
//
// Simple sprites stretch the picture over the widget; sliced sprites keep their borders at
// their size and stretch only the middle (rounded frames of any size); filled sprites show a
// part of the picture, from one side, as a progress bar does.
#pragma once

#include <memory>
#include <string>

#include "toolkit/Atlas.h"
#include "toolkit/Widget.h"

namespace toolkit {

enum class SpriteType { Simple, Sliced, Filled };
enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Sprite : public Widget {
public:
    const std::shared_ptr<Atlas>& GetAtlas() const { return atlas_; }
    void SetAtlas(std::shared_ptr<Atlas> atlas);

    const std::string& SpriteName() const { return spriteName_; }
    // Unknown names are logged once per name and draw nothing.
    void SetSpriteName(const std::string& name);
    const SpriteFrame* Frame() const;

    SpriteType Type() const { return type_; }
    void SetType(SpriteType type);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    FillDirection GetFillDirection() const { return fillDirection_; }
    void SetFillDirection(FillDirection direction);

    // Sizes the widget to the sprite's own pixels (one virtual unit a pixel).
    void MakePixelPerfect();

protected:
    void OnFill(WidgetGeometry& geometry) override;

private:
    std::shared_ptr<Atlas> atlas_;
    std::string spriteName_;
    SpriteType type_ = SpriteType::Simple;
    float fillAmount_ = 1;
    FillDirection fillDirection_ = FillDirection::LeftToRight;
};

}  // namespace toolkit
