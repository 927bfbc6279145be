// TweenPosition: moves its object from `from` to `to`, in local space (or in world space with
// `worldSpace`). The eased factor is used as it is, so overshooting easings overshoot.
#pragma once

#include "engine/Math.h"
#include "toolkit/ValueTween.h"

namespace toolkit {

class TweenPosition : public ValueTween<TweenPosition, engine::Vector3> {
public:
    bool worldSpace = false;

    // The object's position: local, or world with `worldSpace`.
    engine::Vector3 Value() const;
    void SetValue(engine::Vector3 position);

    // Starts the position tween on `object` from where it is now to `position` (local unless
    // `worldSpace`). A duration of 0 or less puts the object at `position` before the call
    // returns; the tween then finishes on its next update.
    static TweenPosition& Begin(engine::SceneObject& object, float duration,
                                engine::Vector3 position, bool worldSpace = false);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace toolkit
