/*
 * Turns an object either angle by angle or along the shortest arc between two rotations. SetValue
 * remembers the angles and the quaternion it wrote, and Value compares the transform with that
 * quaternion to decide whether those angles still hold. OnUpdate uses SetValue except between the
 * ends of a quaternion run.
 */
#include "toolkit/TweenRotation.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace toolkit {

engine::Vector3 TweenRotation::Value() const {
    const engine::Quaternion now = GetTransform().LocalRotation();
    // After SetValue with 720 degrees this gives 720 back; once something else turns the object,
    // the angles are worked out from the quaternion.
    if (hasWritten_ && now == written_) {
        return writtenAngles_;
    }
    return now.EulerAngles();
}

void TweenRotation::SetValue(engine::Vector3 eulerDegrees) {
    written_ = engine::Quaternion::Euler(eulerDegrees);
    writtenAngles_ = eulerDegrees;
    hasWritten_ = true;
    GetTransform().SetLocalRotation(written_);
}

TweenRotation& TweenRotation::Begin(engine::SceneObject& object, float duration,
                                    engine::Vector3 eulerDegrees) {
    return Tweener::Begin<TweenRotation>(object, duration).RunTowards(eulerDegrees);
}

engine::Quaternion TweenRotation::Slerp(const engine::Quaternion& a, const engine::Quaternion& b,
                                        float t) {
    engine::Quaternion end = b;
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0) {
        // q and -q are the same rotation; take the one nearer `a`.
        end = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - t;
    float wb = t;
    // Nearly equal rotations keep the linear weights, since sinTheta would approach 0 as a
    // divisor. At dot = 0 and t = 0.5 both weights are about 0.707.
    if (dot < 0.9995f) {
        const float theta = std::acos(dot);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    engine::Quaternion q{wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z,
                         wa * a.w + wb * end.w};
    // The linear weights give a quaternion slightly shorter than 1, so the length is restored.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length > 0) {
        q = {q.x / length, q.y / length, q.z / length, q.w / length};
    }
    return q;
}

void TweenRotation::OnUpdate(float factor, bool /*isFinished*/) {
    if (!quaternionLerp) {
        SetValue(Mix(from, to, factor));
        return;
    }
    if (factor == 1) {
        SetValue(to);  // exactly the end, and read back as written
    } else if (factor == 0) {
        SetValue(from);
    } else {
        // This bypasses SetValue, as no Euler angles belong to a point on the arc.
        GetTransform().SetLocalRotation(
            Slerp(engine::Quaternion::Euler(from), engine::Quaternion::Euler(to), factor));
    }
}

}  // namespace toolkit
