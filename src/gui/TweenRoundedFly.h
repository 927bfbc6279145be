// TweenRoundedFly: flies its object from `from` to `to` along a swinging curve instead of a
// straight line: it first swings out by up to `radius` units sideways (times `side`, whose
// sign picks the side) and vertically (away from the target), then settles on the target.
// Positions are local, or world ones with `absolute` (the swing then scales with the object's
// world scale). The eased factor is used as it is.
#pragma once

#include "engine/Math.h"
#include "toolkit/ValueTween.h"

class TweenRoundedFly : public toolkit::ValueTween<TweenRoundedFly, engine::Vector3> {
public:
    static constexpr float radius = 300;

    bool absolute = false;
    float side = 1;
    // +1 swings up first, -1 down; Begin sets it from where the target lies.
    float animDirection = 1;

    // The object's position: world with `absolute`, else local.
    engine::Vector3 Value() const;
    void SetValue(engine::Vector3 position);

    // Starts on `object` with no delay, from where it is now (read in the space the tween used
    // so far) to `position`, then takes `absolute`. The swing goes down first when the target
    // lies above the object. A duration of 0 or less puts the object at `position` at once and
    // leaves the tween disabled.
    static TweenRoundedFly& Begin(engine::SceneObject& object, float duration,
                                  engine::Vector3 position, bool absolute = false);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
