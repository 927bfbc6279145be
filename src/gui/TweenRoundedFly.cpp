/*
 * Moves an object along a curve made by blending a turning control point with the straight line
 * from `from` to `to`. Begin fixes the ends and the vertical direction of the swing, OnUpdate
 * computes a position for the factor, and Value and SetValue pick world or local space by
 * `absolute`.
 */
#include "gui/TweenRoundedFly.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
}  // namespace

engine::Vector3 TweenRoundedFly::Value() const {
    const engine::Transform& transform = GetTransform();
    return absolute ? transform.Position() : transform.LocalPosition();
}

void TweenRoundedFly::SetValue(engine::Vector3 position) {
    engine::Transform& transform = GetTransform();
    if (absolute) {
        transform.SetPosition(position);
    } else {
        transform.SetLocalPosition(position);
    }
}

TweenRoundedFly& TweenRoundedFly::Begin(engine::SceneObject& object, float duration,
                                        engine::Vector3 position, bool absolute) {
    auto& tween = Tweener::Begin<TweenRoundedFly>(object, duration);
    tween.from = tween.Value();
    tween.to = position;
    tween.absolute = absolute;
    tween.animDirection = object.GetTransform().LocalPosition().y < position.y ? -1.0f : 1.0f;
    if (duration <= 0) {
        tween.Sample(1, true);
        // The end position has just been applied, so no further updates are wanted.
        tween.SetEnabled(false);
    }
    return tween;
}

void TweenRoundedFly::OnUpdate(float factor, bool /*isFinished*/) {
    const float f = factor;
    const float b = 1 - f;
    const float r = absolute ? radius * GetTransform().LossyScale().x : radius;
    // The control point turns a half circle around `from`: it starts on it, is furthest out
    // halfway, and the blend below hands the path over to `to` as it turns.
    const float a = b * kPi - kHalfPi;
    const float cx = from.x + r * side * (std::sin(a) - 1);
    const float cy = from.y + r * animDirection * std::cos(a);
    SetValue({b * cx + f * (b * from.x + f * to.x), b * cy + f * (b * from.y + f * to.y),
              b * from.z + f * (b * from.z + f * to.z)});
}
