/*
 * Does the rotation and transform arithmetic for the engine's value types. Angles enter and leave
 * in degrees and are turned to radians inside. Both products apply their right-hand factor first,
 * and Euler, TRS and the inverse all rest on that order. TRS builds its matrix from axes turned by
 * Quaternion::Rotate, and InverseAffine undoes such a matrix.
 */
#include "engine/Math.h"

#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
    // fmod keeps the sign of its input: 450 gives 90 at once, while -90 stays -90 and needs the
    // added turn to become 270.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float length = axis.Length();
    // A zero axis has no direction and would divide by zero below.
    if (length <= 0) {
        return Identity();
    }
    const float half = degrees * kDegToRad * 0.5f;
    // Dividing by the length here normalises the axis. 90 degrees about z has a half angle of 45,
    // giving roughly (0, 0, 0.707, 0.707).
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    const Quaternion qx = AngleAxis(degrees.x, {1, 0, 0});
    const Quaternion qy = AngleAxis(degrees.y, {0, 1, 0});
    const Quaternion qz = AngleAxis(degrees.z, {0, 0, 1});
    // Read from right to left: z turns first, then x, then y. EulerAngles relies on this order.
    return qy * qx * qz;
}

// Hamilton product: (a * b).Rotate(v) equals a.Rotate(b.Rotate(v)).
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::Rotate(Vector3 v) const {
    // v' = q v q*, expanded.
    const Vector3 u{x, y, z};
    const auto dot = [](Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    // Expects a unit quaternion; any other length also scales the result by its square. With 90
    // degrees about z, (1, 0, 0) loses its first two terms and the cross product gives (0, 1, 0).
    return u * (2.0f * dot(u, v)) + v * (w * w - dot(u, u)) + cross(u, v) * (2.0f * w);
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): z, then x, then y.
    const float sinX = 2.0f * (w * x - y * z);
    float ax;
    float ay;
    float az;
    // With x near 90 or -90, y and z turn about the same line and cannot be told apart, so the
    // whole turn goes to y and z is 0. The limit lies about 0.8 degrees before the right angle,
    // and it also keeps asin away from inputs rounded past 1.
    if (std::fabs(sinX) >= 0.9999f) {
        ax = std::copysign(90.0f, sinX);
        ay = 2.0f * std::atan2(y, w) * kRadToDeg;
        az = 0;
    } else {
        // asin yields -90 to 90, so other angles may come back for the same rotation: Euler({100,
        // 0, 0}) reads as about (80, 180, 180).
        ax = std::asin(sinX) * kRadToDeg;
        ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {Wrap360(ax), Wrap360(ay), Wrap360(az)};
}

Matrix4 Matrix4::TRS(Vector3 position, const Quaternion& q, Vector3 scale) {
    // The columns are the turned axes times their scale, so a point is scaled first, then rotated,
    // then moved.
    const Vector3 x = q.Rotate({1, 0, 0}) * scale.x;
    const Vector3 y = q.Rotate({0, 1, 0}) * scale.y;
    const Vector3 z = q.Rotate({0, 0, 1}) * scale.z;
    Matrix4 r;
    r.m[0][0] = x.x, r.m[0][1] = x.y, r.m[0][2] = x.z;
    r.m[1][0] = y.x, r.m[1][1] = y.y, r.m[1][2] = y.z;
    r.m[2][0] = z.x, r.m[2][1] = z.y, r.m[2][2] = z.z;
    r.m[3][0] = position.x, r.m[3][1] = position.y, r.m[3][2] = position.z;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                // Column c of the result is this matrix applied to column c of `o`, so parent *
                // child maps a child's point into the parent's space.
                sum += m[k][row] * o.m[c][k];
            }
            r.m[c][row] = sum;
        }
    }
    return r;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    // Takes the point's fourth component as 1 and leaves the bottom row out, which is right for
    // affine matrices.
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Matrix4 Matrix4::InverseAffine() const {
    // Invert the 3x3 part, then the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The determinant of a TRS matrix is the product of its scales, so a uniform scale under about
    // 0.0001 counts as not invertible, as does one zero scale.
    if (std::fabs(det) < 1e-12f) {
        return Identity();
    }
    const float k = 1.0f / det;
    Matrix4 r;
    r.m[0][0] = (e * i - f * h) * k;
    r.m[1][0] = (c * h - b * i) * k;
    r.m[2][0] = (b * f - c * e) * k;
    r.m[0][1] = (f * g - d * i) * k;
    r.m[1][1] = (a * i - c * g) * k;
    r.m[2][1] = (c * d - a * f) * k;
    r.m[0][2] = (d * h - e * g) * k;
    r.m[1][2] = (b * g - a * h) * k;
    r.m[2][2] = (a * e - b * d) * k;
    const Vector3 t{m[3][0], m[3][1], m[3][2]};
    // The translation of `r` must still be zero here, so that this applies just the inverted 3x3
    // part. For scale 2 and position (10, 0, 0) it gives 5, stored as -5: point 12 goes to 6 - 5 =
    // 1.
    const Vector3 it = r.MultiplyPoint(t);
    r.m[3][0] = -it.x;
    r.m[3][1] = -it.y;
    r.m[3][2] = -it.z;
    return r;
}

}  // namespace engine
