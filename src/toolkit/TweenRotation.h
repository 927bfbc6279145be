// TweenRotation: turns its object from `from` to `to`, both Euler angles in degrees (local
// rotation).
//
// By default the three angles are interpolated one by one, as numbers: (0, 0, 0) to
// (0, 0, 360) spins a whole turn, (0, 0, 350) to (0, 0, 0) turns back 350 degrees, and
// overshooting easings overshoot the angle. With `quaternionLerp` the two rotations are
// joined by a spherical interpolation instead, which always takes the shortest way round
// (and cannot spin more than half a turn).
//
// `Value` reads the object's rotation as Euler angles. While the rotation is still the one
// this tween wrote last, it reads back the angles as written (say -90 or 720) rather than
// their [0, 360) normal form, so a following Begin continues from where the last run ended
// without a detour.
#pragma once

#include "engine/Math.h"
#include "toolkit/ValueTween.h"

namespace toolkit {

class TweenRotation : public ValueTween<TweenRotation, engine::Vector3> {
public:
    bool quaternionLerp = false;

    engine::Vector3 Value() const;
    void SetValue(engine::Vector3 eulerDegrees);

    // Starts the rotation tween on `object` from its rotation now to `eulerDegrees`. A
    // duration of 0 or less applies the end before the call returns; the tween then finishes
    // on its next update.
    static TweenRotation& Begin(engine::SceneObject& object, float duration,
                                engine::Vector3 eulerDegrees);

    // Spherical interpolation between two unit quaternions, the shortest way round; `t`
    // outside [0, 1] extrapolates.
    static engine::Quaternion Slerp(const engine::Quaternion& a, const engine::Quaternion& b,
                                    float t);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::Quaternion written_;  // the rotation last written through SetValue
    engine::Vector3 writtenAngles_;
    bool hasWritten_ = false;
};

}  // namespace toolkit
