// SceneKit: small builders for the app's screens, so that every screen is made of the same
// few parts in the same look: tinted sprites from the app's atlas, labels in the app's font
// with a soft shadow, and buttons that are sprites with a tint and a touch area.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/core/SceneObject.h"
#include "gui/UIOptimizedAnchor.h"
#include "toolkit/Atlas.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

namespace scene {

// The app's palette.
namespace palette {
inline const engine::Color kGround = engine::Color::FromBytes(83, 73, 151);
inline const engine::Color kGroundDark = engine::Color::FromBytes(64, 55, 124);
inline const engine::Color kGumption = engine::Color::FromBytes(252, 197, 56);
inline const engine::Color kImagination = engine::Color::FromBytes(30, 171, 153);
inline const engine::Color kEducation = engine::Color::FromBytes(11, 187, 239);
inline const engine::Color kFavorite = engine::Color::FromBytes(236, 96, 126);
inline const engine::Color kAccent = engine::Color::FromBytes(252, 197, 56);
inline const engine::Color kEntry = engine::Color::FromBytes(186, 176, 236);
inline const engine::Color kWhite = engine::Color::White();
inline const engine::Color kShadow = engine::Color::FromBytes(30, 22, 70, 140);
// The text on the light kind colours and the accent, where white does not stand out: a deep
// violet of the ground's hue (at least 5:1 on each of them).
inline const engine::Color kInk = engine::Color::FromBytes(34, 28, 66);
}  // namespace palette

// Font sizes, in virtual units.
inline constexpr int kTitleSize = 52;
inline constexpr int kHeadingSize = 40;
inline constexpr int kBodySize = 30;
inline constexpr int kSmallSize = 24;

// The app's sprite atlas ("ui/Main").
std::shared_ptr<toolkit::Atlas> MainAtlas();

engine::SceneObject& Place(engine::SceneObject& object, float x, float y);

// The height of the interface's virtual space on the current screen (as the UI root sees it).
float VirtualHeight();
// The height of the screen's safe area (clear of notches) in the same units.
float SafeVirtualHeight();
// The width of the interface's virtual space, and of the safe area, in the same units.
float VirtualWidth();
float SafeVirtualWidth();
// How far the safe area's middle lies right of the screen's, in the same units.
float SafeVirtualCentreX();

// A sprite of the atlas, `width` x `height`, tinted.
toolkit::Sprite& AddSprite(engine::SceneObject& parent, const std::string& name,
                           const std::string& sprite, float width, float height,
                           const engine::Color& tint = palette::kWhite,
                           toolkit::SpriteType type = toolkit::SpriteType::Simple);

struct LabelStyle {
    // Ink text on a light colour, without the shadow that white text has.
    static LabelStyle Ink(int size) {
        LabelStyle style;
        style.size = size;
        style.color = palette::kInk;
        style.shadow = false;
        return style;
    }

    int size = kBodySize;
    toolkit::TextAlignment alignment = toolkit::TextAlignment::Center;
    toolkit::Overflow overflow = toolkit::Overflow::ShrinkContent;
    engine::Color color = palette::kWhite;
    bool shadow = true;
    toolkit::Pivot pivot = toolkit::Pivot::Center;
};

// A label; with a non-empty `key` it shows that key's text in the current language.
toolkit::Label& AddLabel(engine::SceneObject& parent, const std::string& name, float width,
                         float height, const std::string& key, const LabelStyle& style = {});

// A button: an object `name` holding a tinted sprite "Frame" that takes the taps. Icons and
// labels go on the returned object beside the frame, not inside it, so that the frame's tint
// does not colour them.
struct ButtonParts {
    engine::SceneObject& object;
    toolkit::Button& button;
};
ButtonParts AddButton(engine::SceneObject& parent, const std::string& name,
                      const std::string& sprite, float width, float height,
                      const engine::Color& tint,
                      toolkit::SpriteType type = toolkit::SpriteType::Simple);
// Anchored to a side of the screen and moved in by the safe area's inset there, so that a
// notch hides no edge control. Screens whose offset depends on the screen's shape get it from
// ScreenLayout, through SetAnchorOffset.
UIOptimizedAnchor& AnchorTo(engine::SceneObject& object, toolkit::Anchor::Side side, float x = 0,
                            float y = 0);
// A new offset from the side for the object's anchor (nothing when it has none), applied at
// once.
void SetAnchorOffset(engine::SceneObject& object, float x, float y);

// A full cover of repeating pattern tiles over about `width` x `height`.
void AddPattern(engine::SceneObject& parent, const std::string& sprite, float tile, float width,
                float height, const engine::Color& tint);

}  // namespace scene
