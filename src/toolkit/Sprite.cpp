/*
 * Turns a named atlas frame into textured rectangles for the widget's geometry. The setters store
 * state and mark the widget changed; OnFill later looks the frame up again and builds one
 * rectangle, a cut-off rectangle or up to nine patches, depending on the type. Positions run
 * upward while the image's v runs downward, so each rectangle pairs its lower edge with the larger
 * v.
 */
#include "toolkit/Sprite.h"

#include <algorithm>
#include <set>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/SceneObject.h"

namespace toolkit {
namespace {

// Missing sprite names, each reported once.
std::set<std::string>& Reported() {
    // Built on first use, so it exists whenever a caller reaches it, whatever the order of static
    // initialisation.
    static std::set<std::string> reported;
    return reported;
}

// After a toolkit reset, a name that is still missing can be reported again.
const engine::StaticReset kReset(engine::ResetLayer::Toolkit, "toolkit::Sprite",
                                 [] { Reported().clear(); });

}  // namespace

void Sprite::SetAtlas(std::shared_ptr<Atlas> atlas) {
    atlas_ = std::move(atlas);
    MarkChanged();
}

void Sprite::SetSpriteName(const std::string& name) {
    if (name == spriteName_) {
        return;
    }
    spriteName_ = name;
    MarkChanged();
    if (atlas_ && !name.empty() && !atlas_->Find(name)) {
        // The key joins atlas and sprite name, so a name missing from two atlases is reported once
        // for each.
        if (Reported().insert(atlas_->Name() + "/" + name).second) {
            engine::Log::Warning("Sprite: atlas " + atlas_->Name() + " has no sprite " + name,
                                 Owner().Name());
        }
    }
}

// The lookup is repeated on each call, so a new atlas or name takes effect without a cached
// pointer to refresh. Callers must handle null, which means no atlas or no such frame.
const SpriteFrame* Sprite::Frame() const {
    return atlas_ ? atlas_->Find(spriteName_) : nullptr;
}

void Sprite::SetType(SpriteType type) {
    type_ = type;
    MarkChanged();
}

void Sprite::SetFillAmount(float amount) {
    // Clamping before the comparison means that setting 1.5 on a full sprite counts as no change
    // and triggers no rebuild.
    amount = engine::Clamp01(amount);
    if (amount != fillAmount_) {
        fillAmount_ = amount;
        MarkChanged();
    }
}

void Sprite::SetFillDirection(FillDirection direction) {
    fillDirection_ = direction;
    MarkChanged();
}

void Sprite::MakePixelPerfect() {
    if (const SpriteFrame* frame = Frame()) {
        SetSize(static_cast<float>(frame->width), static_cast<float>(frame->height));
    }
}

void Sprite::OnFill(WidgetGeometry& geometry) {
    const SpriteFrame* frame = Frame();
    if (!frame) {
        return;
    }
    const engine::Image& image = *atlas_->GetImage();
    geometry.image = atlas_->GetImage();
    const float iw = static_cast<float>(image.Width());
    const float ih = static_cast<float>(image.Height());
    // uv across the frame: u from its left, v from its top (image rows run downward).
    const float u0 = frame->x / iw;
    // For example, a frame at x 32, 64 wide, in an image 256 wide spans u 0.125 to 0.375.
    const float u1 = (frame->x + frame->width) / iw;
    const float vTop = frame->y / ih;
    const float vBottom = (frame->y + frame->height) / ih;
    const auto corners = LocalCorners();
    float x0 = corners[0].x, y0 = corners[0].y, x1 = corners[2].x, y1 = corners[2].y;
    const engine::Color white = engine::Color::White();

    if (type_ == SpriteType::Filled) {
        float fu0 = u0, fu1 = u1, fvTop = vTop, fvBottom = vBottom;
        const float a = fillAmount_;
        // Each case cuts the rectangle and its uv by the same fraction, so the picture is
        // uncovered rather than squeezed. With a width of 200 and an amount of 0.25, LeftToRight
        // draws the first 50 units with the first quarter of the picture.
        switch (fillDirection_) {
            case FillDirection::LeftToRight:
                x1 = x0 + (x1 - x0) * a;
                fu1 = u0 + (u1 - u0) * a;
                break;
            case FillDirection::RightToLeft:
                x0 = x1 - (x1 - x0) * a;
                fu0 = u1 - (u1 - u0) * a;
                break;
            case FillDirection::BottomToTop:
                y1 = y0 + (y1 - y0) * a;
                // Growing from the bottom keeps vBottom fixed and moves the top v up toward vTop.
                fvTop = vBottom - (vBottom - vTop) * a;
                break;
            case FillDirection::TopToBottom:
                y0 = y1 - (y1 - y0) * a;
                fvBottom = vTop + (vBottom - vTop) * a;
                break;
        }
        if (a > 0) {
            geometry.AddRect(x0, y0, x1, y1, fu0, fvBottom, fu1, fvTop, white);
        }
        return;
    }
    const bool sliced = type_ == SpriteType::Sliced && (frame->borderLeft || frame->borderTop ||
                                                        frame->borderRight || frame->borderBottom);
    if (!sliced) {
        geometry.AddRect(x0, y0, x1, y1, u0, vBottom, u1, vTop, white);
        return;
    }
    // Nine patches. Borders shrink together when the widget is smaller than they are.
    float left = static_cast<float>(frame->borderLeft);
    float right = static_cast<float>(frame->borderRight);
    float bottom = static_cast<float>(frame->borderBottom);
    float top = static_cast<float>(frame->borderTop);
    const float width = x1 - x0;
    const float height = y1 - y0;
    // Borders of 20 and 30 in a width of 25 give k = 0.5, so they become 10 and 15 and leave no
    // middle. The second test prevents a division by zero.
    if (left + right > width && left + right > 0) {
        const float k = width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > height && top + bottom > 0) {
        const float k = height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {x0, x0 + left, x1 - right, x1};
    const float ys[4] = {y0, y0 + bottom, y1 - top, y1};
    // The uv cuts use the full borders even when the drawn ones were shrunk, so a small widget
    // shows whole corners at reduced size.
    const float us[4] = {u0, (frame->x + frame->borderLeft) / iw,
                         (frame->x + frame->width - frame->borderRight) / iw, u1};
    const float vs[4] = {vBottom, (frame->y + frame->height - frame->borderBottom) / ih,
                         (frame->y + frame->borderTop) / ih, vTop};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Patches without area are skipped: those of a border of 0, or a middle that the
            // borders have used up.
            if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row]) {
                geometry.AddRect(xs[column], ys[row], xs[column + 1], ys[row + 1], us[column],
                                 vs[row], us[column + 1], vs[row + 1], white);
            }
        }
    }
}

}  // namespace toolkit
