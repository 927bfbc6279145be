// TweenDelegate: a tween with no target of its own: it hands each eased factor (and whether
// the run has finished) to a callback, for progress that no other tween can show.
#pragma once

#include <functional>

#include "toolkit/Tweener.h"

class TweenDelegate : public toolkit::Tweener {
public:
    using Action = std::function<void(float factor, bool isFinished)>;

    float from = 0;
    float to = 1;
    Action actionDelegate;

    // Starts on `object` with no delay, calling `action` from then on.
    static TweenDelegate& Begin(engine::SceneObject& object, float duration, Action action);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
