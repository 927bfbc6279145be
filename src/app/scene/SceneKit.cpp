/*
 * Measures the interface's virtual space and assembles its common parts. The size functions read
 * the first UI root when there is one and otherwise work from the screen's shape; the safe-area
 * versions scale that result by the safe share of the pixels. The builders each add a child object
 * under the given parent, set up its widgets and return references to them, with sprites drawn
 * from the atlas that MainAtlas loads.
 */
#include "app/scene/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/Platform.h"
#include "toolkit/Root.h"

#include "toolkit/Localize.h"

namespace scene {

float VirtualHeight() {
    if (const std::vector<toolkit::Root*> roots = toolkit::Root::All(); !roots.empty()) {
        return roots.front()->VirtualSize().y;
    }
    const auto& facts = engine::Platform::Current().Facts();
    const float w = static_cast<float>(std::max(1, facts.screenWidth));
    const float h = static_cast<float>(std::max(1, facts.screenHeight));
    // A tall screen has a fixed width and a height that follows its shape: 1000 x 2000 pixels give
    // twice kTallWidth. A square screen counts as wide.
    return w / h >= 1.0f ? toolkit::Root::kWideHeight : toolkit::Root::kTallWidth * h / w;
}

float SafeVirtualHeight() {
    const engine::Platform& platform = engine::Platform::Current();
    const float height = static_cast<float>(std::max(1, platform.Facts().screenHeight));
    return VirtualHeight() * platform.SafeArea().height / height;
}

float VirtualWidth() {
    if (const std::vector<toolkit::Root*> roots = toolkit::Root::All(); !roots.empty()) {
        return roots.front()->VirtualSize().x;
    }
    const auto& facts = engine::Platform::Current().Facts();
    const float w = static_cast<float>(std::max(1, facts.screenWidth));
    const float h = static_cast<float>(std::max(1, facts.screenHeight));
    // On a tall screen without a root this comes back to kTallWidth, as VirtualHeight multiplied
    // it by h / w.
    return VirtualHeight() * w / h;
}

float SafeVirtualWidth() {
    const engine::Platform& platform = engine::Platform::Current();
    const float width = static_cast<float>(std::max(1, platform.Facts().screenWidth));
    return VirtualWidth() * platform.SafeArea().width / width;
}

float SafeVirtualCentreX() {
    const engine::Platform& platform = engine::Platform::Current();
    const float width = static_cast<float>(std::max(1, platform.Facts().screenWidth));
    const engine::ScreenRect safe = platform.SafeArea();
    // On a 2000-pixel screen with 100 pixels lost on the left, the safe middle is at 1050; the 50
    // pixels become 25 units if the virtual width is 1000. Negative means left of the middle.
    return (safe.x + safe.width / 2 - width / 2) * VirtualWidth() / width;
}

std::shared_ptr<toolkit::Atlas> MainAtlas() {
    return toolkit::Atlas::Load("ui/Main");
}

engine::SceneObject& Place(engine::SceneObject& object, float x, float y) {
    // The position is relative to the parent, and any earlier z is reset to 0.
    object.GetTransform().SetLocalPosition({x, y, 0});
    return object;
}

toolkit::Sprite& AddSprite(engine::SceneObject& parent, const std::string& name,
                           const std::string& sprite, float width, float height,
                           const engine::Color& tint, toolkit::SpriteType type) {
    auto& widget = parent.CreateChild(name).AddComponent<toolkit::Sprite>();
    widget.SetAtlas(MainAtlas());
    widget.SetSpriteName(sprite);
    widget.SetType(type);
    widget.SetSize(width, height);
    widget.SetColor(tint);
    return widget;
}

toolkit::Label& AddLabel(engine::SceneObject& parent, const std::string& name, float width,
                         float height, const std::string& key, const LabelStyle& style) {
    engine::SceneObject& object = parent.CreateChild(name);
    auto& label = object.AddComponent<toolkit::Label>();
    label.SetSize(width, height);
    label.SetPivot(style.pivot);
    label.SetFontSize(style.size);
    label.SetAlignment(style.alignment);
    label.SetOverflow(style.overflow);
    label.SetColor(style.color);
    if (style.shadow) {
        label.SetEffect(toolkit::LabelEffect::Shadow);
        label.SetEffectColor(palette::kShadow);
        label.SetEffectDistance({0, 2});
    }
    // With an empty key no Localize is added, so the caller sets the text itself.
    if (!key.empty()) {
        object.AddComponent<toolkit::Localize>().SetKey(key);
    }
    return label;
}

ButtonParts AddButton(engine::SceneObject& parent, const std::string& name,
                      const std::string& sprite, float width, float height,
                      const engine::Color& tint, toolkit::SpriteType type) {
    engine::SceneObject& object = parent.CreateChild(name);
    toolkit::Sprite& face = AddSprite(object, "Frame", sprite, width, height, tint, type);
    face.SetHitTarget(true);
    // The button component sits on the "Frame" child, so button.Owner() is the frame and not the
    // returned object. To hide or move the whole button, icons included, use the object.
    auto& button = face.Owner().AddComponent<toolkit::Button>();
    button.SetDefaultColor(tint);
    return {object, button};
}

UIOptimizedAnchor& AnchorTo(engine::SceneObject& object, toolkit::Anchor::Side side, float x,
                            float y) {
    auto& anchor = object.AddComponent<UIOptimizedAnchor>();
    anchor.side = side;
    anchor.respectSafeArea = true;
    // Both offsets start equal; SetAnchorOffset later writes only designOffset and then calls
    // FixRespectSafeArea.
    anchor.designOffset = {x, y};
    anchor.pixelOffset = {x, y};
    return anchor;
}

void SetAnchorOffset(engine::SceneObject& object, float x, float y) {
    if (auto* anchor = object.GetComponent<UIOptimizedAnchor>()) {
        anchor->designOffset = {x, y};
        anchor->FixRespectSafeArea(false);
    }
}

void AddPattern(engine::SceneObject& parent, const std::string& sprite, float tile, float width,
                float height, const engine::Color& tint) {
    engine::SceneObject& pattern = parent.CreateChild("Pattern");
    // Rounding up leaves no gap at the edges, and `tile` must be above 0. A width of 700 with
    // 200-unit tiles takes 4 across, centred at -300, -100, 100 and 300, which overhangs by 50 on
    // each side.
    const int across = static_cast<int>(std::ceil(width / tile));
    const int down = static_cast<int>(std::ceil(height / tile));
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            auto& piece = AddSprite(pattern, "Tile", sprite, tile, tile, tint);
            piece.SetDepth(-99);
            Place(piece.Owner(), (column - (across - 1) / 2.0f) * tile,
                  (row - (down - 1) / 2.0f) * tile);
        }
    }
}

}  // namespace scene
