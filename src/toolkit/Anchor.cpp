/*
 * Turns a side of a rectangle plus two offsets into a world point and moves the object there in x
 * and y. Activation connects Place to the root's layout event and deactivation disconnects it, so
 * placement happens at layout stages or on a direct call. Place returns false when it finds no
 * rectangle, and a run-once connection then stays to try again.
 */
#include "toolkit/Anchor.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "toolkit/Root.h"
#include "toolkit/Widget.h"

namespace toolkit {
namespace {

engine::Vector2 SideFraction(Anchor::Side side) {
    switch (side) {
        case Anchor::Side::BottomLeft:
            return {0, 0};
        case Anchor::Side::Left:
            return {0, 0.5f};
        case Anchor::Side::TopLeft:
            return {0, 1};
        case Anchor::Side::Top:
            return {0.5f, 1};
        case Anchor::Side::TopRight:
            return {1, 1};
        case Anchor::Side::Right:
            return {1, 0.5f};
        case Anchor::Side::BottomRight:
            return {1, 0};
        case Anchor::Side::Bottom:
            return {0.5f, 0};
        case Anchor::Side::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

}  // namespace

bool Anchor::Place() {
    // The container's rectangle in world space: bottom-left corner and size.
    engine::Vector2 corner;
    engine::Vector2 size;
    if (const Widget* widget = container.Get()) {
        // The bounds start inverted so that the first corner replaces them; a rotated widget
        // yields the upright box around its corners.
        float left = 1e30f, bottom = 1e30f, right = -1e30f, top = -1e30f;
        for (const engine::Vector3& p : widget->WorldCorners()) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        corner = {left, bottom};
        size = {right - left, top - bottom};
    } else {
        // A root above the object wins; otherwise the first of all roots serves.
        const Root* root = Owner().GetComponentInParent<Root>();
        if (!root) {
            const std::vector<Root*> roots = Root::All();
            root = roots.empty() ? nullptr : roots.front();
        }
        if (!root) {
            return false;
        }
        const engine::Vector3 centre = root->GetTransform().Position();
        size = root->VirtualSize();
        corner = {centre.x - size.x / 2, centre.y - size.y / 2};
    }
    const engine::Vector2 fraction = SideFraction(side);
    // With a 1280 by 720 root centred at 0,0, TopLeft and relativeOffset {0.1, 0} give x = -640 +
    // 0.1 * 1280 = -512 and y = -360 + 720 = 360.
    const engine::Vector2 point{
        corner.x + (fraction.x + relativeOffset.x) * size.x + pixelOffset.x,
        corner.y + (fraction.y + relativeOffset.y) * size.y + pixelOffset.y};

    engine::Transform& transform = GetTransform();
    const engine::Vector3 world = transform.Position();
    const engine::Vector3 target = {point.x, point.y, world.z};
    const engine::Transform* parent = transform.Parent();
    const engine::Vector3 local = parent ? parent->InverseTransformPoint(target) : target;
    const engine::Vector3 position = transform.LocalPosition();
    // The old local z is written back, so the change of space cannot alter the depth.
    transform.SetLocalPosition({local.x, local.y, position.z});
    return true;
}

void Anchor::OnActivated() {
    layoutStage_ = Root::OnLayout().Connect([this] {
        if (Place() && runOnlyOnce) {
            layoutStage_.Disconnect();
        }
    });
}

void Anchor::OnDeactivated() {
    layoutStage_.Disconnect();
}

}  // namespace toolkit
