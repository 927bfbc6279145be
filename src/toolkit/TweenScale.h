// TweenScale: scales its object from `from` to `to` (local scale). The eased factor is used as
// it is, so a bubbling easing swells past `to` and settles back.
#pragma once

#include "engine/Math.h"
#include "toolkit/Tweener.h"

namespace toolkit {

class TweenScale : public Tweener {
public:
    engine::Vector3 from = engine::Vector3::One();
    engine::Vector3 to = engine::Vector3::One();

    // The object's local scale.
    engine::Vector3 Value() const;
    void SetValue(engine::Vector3 scale);

    // Starts the scale tween on `object` from its scale now to `scale`. A duration of 0 or less
    // applies `scale` before the call returns; the tween then finishes on its next update.
    static TweenScale& Begin(engine::SceneObject& object, float duration, engine::Vector3 scale);

    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }
    void SetCurrentValueToStart() override { SetValue(from); }
    void SetCurrentValueToEnd() override { SetValue(to); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace toolkit
