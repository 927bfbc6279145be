// TweenScale: scales its object from `from` to `to` (local scale). The eased factor is used as
// it is, so a bubbling easing swells past `to` and settles back.
#pragma once

#include "engine/Math.h"
#include "toolkit/ValueTween.h"

namespace toolkit {

class TweenScale : public ValueTween<TweenScale, engine::Vector3> {
public:
    TweenScale() : ValueTween(engine::Vector3::One()) {}

    // The object's local scale.
    engine::Vector3 Value() const;
    void SetValue(engine::Vector3 scale);

    // Starts the scale tween on `object` from its scale now to `scale`. A duration of 0 or less
    // applies `scale` before the call returns; the tween then finishes on its next update.
    static TweenScale& Begin(engine::SceneObject& object, float duration, engine::Vector3 scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace toolkit
