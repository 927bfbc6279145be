/*
 * Turns a tween into a plain callback: Begin stores the action on the object's tween, and OnUpdate
 * forwards each factor unchanged, skipping an empty action.
 */
#include "gui/TweenDelegate.h"

TweenDelegate& TweenDelegate::Begin(engine::SceneObject& object, float duration, Action action) {
    auto& tween = Tweener::Begin<TweenDelegate>(object, duration);
    tween.actionDelegate = std::move(action);
    tween.from = 0;
    tween.to = 1;
    return tween;
}

void TweenDelegate::OnUpdate(float factor, bool isFinished) {
    if (actionDelegate) {
        actionDelegate(factor, isFinished);
    }
}
