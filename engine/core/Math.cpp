/*
 * Builds and takes apart rotations and 4x4 matrices, and wraps angles. Angles go in and come out
 * in degrees, with radians used only inside. Matrices act on column vectors and are stored column
 * by column, so the translation sits in m[12] to m[14]. Euler and eulerAngles must keep the same
 * turning order, and LookRotation hands FromBasis three perpendicular unit axes. Inputs with no
 * usable answer, such as a zero quaternion or a singular matrix, get a fixed result instead of a
 * division by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace Engine {

// A quaternion holds half the angle: 90 degrees about (0, 1, 0) gives h = 45 degrees and the
// result (0, 0.707, 0, 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// The rightmost turn applies first: roll about z, then pitch about x, then yaw about y.
// eulerAngles undoes exactly this order, so change both together.
Quat Quat::Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3::up()) * AngleAxis(x, Vec3::right()) * AngleAxis(z, Vec3::forward());
}

Quat Quat::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

// Each branch takes the root for a component that is large enough, so that s, four times that
// component, stays well away from 0. A half turn about x has m00 = 1, m11 = m22 = -1 and trace -1:
// w is 0 and the first branch would divide by 0, but the second gets s = 4 and x = 1.
static Quat FromBasis(Vec3 xa, Vec3 ya, Vec3 za) {
    // Columns xa, ya, za of a rotation matrix.
    float m00 = xa.x, m01 = ya.x, m02 = za.x;
    float m10 = xa.y, m11 = ya.y, m12 = za.y;
    float m20 = xa.z, m21 = ya.z, m22 = za.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// `up` is only a hint: x is made perpendicular to it and to z, then y is rebuilt from z and x, so
// the axes are at right angles even when `up` is tilted. Without a direction to look in, the
// result is the identity.
Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 z = forward.normalized();
    if (z.sqrMagnitude() < 1e-12f) return identity();
    Vec3 x = Cross(up, z);
    if (x.sqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: any right vector serves.
        x = Cross(std::fabs(z.x) < 0.9f ? Vec3::right() : Vec3::forward(), z);
    }
    x = x.normalized();
    Vec3 y = Cross(z, x);
    return FromBasis(x, y, z);
}

// Result in [0, 360): fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-9
// rounds to exactly 360 when 360 is added, which the last test turns into 0.
static float Wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 Quat::eulerAngles() const {
    // In double: near the pole yaw and roll come from small matrix entries.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-12) return {};
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rotation matrix entries needed for the Y * X * Z decomposition.
    double r02 = 2 * (qx * qz + qw * qy);
    double r22 = 1 - 2 * (qx * qx + qy * qy);
    double r12 = 2 * (qy * qz - qw * qx);
    double r10 = 2 * (qx * qy + qw * qz);
    double r11 = 1 - 2 * (qx * qx + qz * qz);
    double r00 = 1 - 2 * (qy * qy + qz * qz);
    double r20 = 2 * (qx * qz - qw * qy);
    double cosX = std::hypot(r10, r11);
    // cosX is never negative, so pitch lies between -90 and 90 before wrapping; -30 is returned as
    // 330.
    double ex = std::atan2(-r12, cosX);
    double ey, ez;
    // Only at the pole itself are yaw and roll one angle: roll is then 0.
    if (cosX > 1e-9) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // At a pitch of 90 the matrix depends only on yaw minus roll, so yaw 30 with roll 10 comes
        // out as yaw 20 with roll 0.
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    auto deg = [](double rad) { return Wrap360(static_cast<float>(rad * (180.0 / 3.14159265358979323846))); };
    return {deg(ex), deg(ey), deg(ez)};
}

float Angle(Quat a, Quat b) {
    // The rotation from a to b, conj(a) * b, in double: its vector part is exactly zero for equal
    // rotations, and atan2 of its length against |w| keeps precision where acos of a dot product
    // near 1 loses it (and needs no unit length).
    const double ax = a.x, ay = a.y, az = a.z, aw = a.w, bx = b.x, by = b.y, bz = b.z, bw = b.w;
    const double w = aw * bw + ax * bx + ay * by + az * bz;
    const double x = aw * bx - bw * ax - (ay * bz - az * by);
    const double y = aw * by - bw * ay - (az * bx - ax * bz);
    const double z = aw * bz - bw * az - (ax * by - ay * bx);
    // q and -q are the same rotation, so the sign of w is dropped; the angle is then between 0 and
    // 180.
    const double half = std::atan2(std::sqrt(x * x + y * y + z * z), std::fabs(w));
    return static_cast<float>(2.0 * half * 57.29577951308232);
}

// Expects unit quaternions: only the nearly equal case normalizes its result.
Quat Slerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b leaves its rotation unchanged and makes the blend take the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Closer than about 3.6 degrees, sin(th) nears 0 and the weights below would lose precision,
    // so a straight blend is used. It also keeps a d rounded above 1 away from acos.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Each column is an axis scaled and then rotated, so a point is scaled first, rotated next and
// moved last.
Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    Vec3 xa = r * Vec3{s.x, 0, 0}, ya = r * Vec3{0, s.y, 0}, za = r * Vec3{0, 0, s.z};
    out.m[0] = xa.x; out.m[1] = xa.y; out.m[2] = xa.z; out.m[3] = 0;
    out.m[4] = ya.x; out.m[5] = ya.y; out.m[6] = ya.z; out.m[7] = 0;
    out.m[8] = za.x; out.m[9] = za.y; out.m[10] = za.z; out.m[11] = 0;
    out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
    return out;
}

// View space looks along +Z; clip z runs from -1 at `near` to +1 at `far`.
Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    Mat4 p;
    float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
    // Entries not set below must be 0, (3, 3) among them: clip w is then just the view depth z,
    // which MultiplyPoint divides by.
    for (float& v : p.m) v = 0;
    p.at(0, 0) = t / aspect;
    p.at(1, 1) = t;
    // With n = 1 and f = 3 the two entries are 2 and -3: depth 1 gives -1 / 1 = -1, and depth 3
    // gives 3 / 3 = 1.
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = 1;
    return p;
}

// Nothing is cleared here, so the other entries, the row of w included, are those of a new Mat4.
// With n = 1 and f = 3, depth z maps to z - 2, again from -1 to 1.
Mat4 Mat4::Orthographic(float halfHeight, float aspect, float n, float f) {
    Mat4 p;
    p.at(0, 0) = 1.0f / (halfHeight * aspect);
    p.at(1, 1) = 1.0f / halfHeight;
    p.at(2, 2) = 2.0f / (f - n);
    p.at(2, 3) = -(f + n) / (f - n);
    return p;
}

// The product applies `o` first, then this matrix.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Avoids dividing by zero for a point level with the eye; a tiny negative w becomes positive
    // too.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {x / w, y / w, z / w};
}

// Ignores the bottom row, so it suits matrices such as those from TRS; a perspective one needs
// MultiplyPoint.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation, as a direction has no position; scale still changes its length.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// inv collects the signed 3x3 minors, already transposed; dividing them by the determinant gives
// the inverse.
Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four of the minors above, so they must be complete before this line.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The limit is absolute: a uniform scale of 0.0001 has determinant 1e-12 and is inverted,
    // while 1e-7 gives 1e-21 and returns a new Mat4 instead.
    if (std::fabs(det) < 1e-20f) return r;
    float id = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * id;
    return r;
}

namespace Mathf {
// floor, unlike fmod, brings negatives into range: -90 with length 360 gives 270. The clamp
// catches rounding at the ends; length must be positive.
float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// The shorter signed turn, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
}  // namespace Mathf

}  // namespace Engine
