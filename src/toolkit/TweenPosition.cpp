/*
 * Moves an object by reading and writing its transform's position. Value and SetValue both choose
 * the space by worldSpace, so from and to must be in that same space.
 */
#include "toolkit/TweenPosition.h"

#include "engine/core/Transform.h"

namespace toolkit {

engine::Vector3 TweenPosition::Value() const {
    const engine::Transform& transform = GetTransform();
    return worldSpace ? transform.Position() : transform.LocalPosition();
}

void TweenPosition::SetValue(engine::Vector3 position) {
    engine::Transform& transform = GetTransform();
    if (worldSpace) {
        transform.SetPosition(position);
    } else {
        transform.SetLocalPosition(position);
    }
}

TweenPosition& TweenPosition::Begin(engine::SceneObject& object, float duration,
                                    engine::Vector3 position, bool worldSpace) {
    auto& tween = Tweener::Begin<TweenPosition>(object, duration);
    // Set before RunTowards, so that the start is read in the space of the target. It is assigned
    // even when false, because a reused tween keeps its earlier setting.
    tween.worldSpace = worldSpace;
    return tween.RunTowards(position);
}

void TweenPosition::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(Mix(from, to, factor));
}

}  // namespace toolkit
