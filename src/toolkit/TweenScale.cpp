/*
 * Scales an object through its local scale. The factor is not clamped, so one of -0.125 between 0
 * and 1 writes a scale of -0.125.
 */
#include "toolkit/TweenScale.h"

#include "engine/core/Transform.h"

namespace toolkit {

engine::Vector3 TweenScale::Value() const {
    return GetTransform().LocalScale();
}

void TweenScale::SetValue(engine::Vector3 scale) {
    GetTransform().SetLocalScale(scale);
}

TweenScale& TweenScale::Begin(engine::SceneObject& object, float duration, engine::Vector3 scale) {
    return Tweener::Begin<TweenScale>(object, duration).RunTowards(scale);
}

void TweenScale::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(Mix(from, to, factor));
}

}  // namespace toolkit
