/*
 * Supplies the vector, colour, quaternion and matrix values that the rest of the maths is built
 * on, all plain copies with no shared state. Vectors feed quaternions, quaternions rotate vectors,
 * and a matrix combines a move, a rotation and a scale. Products of both quaternions and matrices
 * read from right to left: the right operand acts first. Equality compares components exactly, so
 * computed values that differ by rounding are unequal.
 */
#pragma once
// Small value types for positions, directions, colours and rotations. Y up, Z forward, X right
// (left-handed), angles in degrees.
#include <cmath>
#include <cstdint>

namespace Engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // A vector of almost no length becomes zero instead of being divided by its length, so the
    // result is not guaranteed to be of unit length.
    Vec2 normalized() const { float m = magnitude(); return m > 1e-12f ? *this / m : Vec2{}; }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Near-zero input gives the zero vector, which Quat::LookRotation tests for to detect a
    // missing direction.
    Vec3 normalized() const { float m = magnitude(); return m > 1e-12f ? *this / m : Vec3{}; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, as swapping the operands flips the sign: Cross(up, forward) is right, (1, 0, 0),
// while Cross(forward, up) is left.
inline constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
// `t` is not clamped here, unlike in Mathf::Lerp, so values outside 0 to 1 run past the ends.
inline constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// RGBA colour, components in [0, 1].
struct Color {
    // A colour left unset is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};
// Alpha is blended like the other channels, and an unclamped `t` can push components out of [0,
// 1].
inline constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A rotation as a quaternion, with the default being no rotation. Inverse and the rotation of
// vectors expect unit length, so components set by hand or drifting after many products need
// normalized() first.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Roll about Z, then pitch about X, then yaw about Y.
    static Quat Euler(float x, float y, float z);
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // Each angle in [0, 360).
    Vec3 eulerAngles() const;
    // Negating the vector part undoes the rotation only at unit length; no division by the squared
    // length is done.
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    // `a * b` rotates by b and then by a, so a parent's rotation goes on the left of its child's.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates with two cross products instead of building a matrix. For 90 degrees about up, u =
    // (0, 0.707, 0) and w = 0.707; forward gives t = (1.414, 0, 0), then (0, 0, 1) + (1, 0, 0) +
    // (0, 0, -1) = (1, 0, 0), which is right.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    // q and -q compare as different although they turn things the same way; Angle treats them as
    // equal.
    constexpr bool operator==(const Quat&) const = default;
};
float Angle(Quat a, Quat b);  // degrees between two rotations
Quat Slerp(Quat a, Quat b, float t);

// Column-major 4x4 matrix; m[col * 4 + row].
struct Mat4 {
    // Starts as the identity. The translation sits in m[12] to m[14], the last column.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float fovYDegrees, float aspect, float near, float far);
    static Mat4 Orthographic(float halfHeight, float aspect, float near, float far);
    // Takes the row first although storage runs down the columns: at(0, 3) is m[12], the x of the
    // translation.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;       // with perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const;    // affine part only
    // Leaves out the translation, so it suits directions and offsets; scale still changes their
    // length.
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 inverse() const;
};

namespace Mathf {
// Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a falling range too: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75. An empty range
// gives 0 rather than a division by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
float Repeat(float t, float length);
float DeltaAngle(float current, float target);  // shortest signed difference in degrees
// Lands exactly on the target once it is within reach: from 0 to 10 in steps of 3 it goes 3, 6, 9,
// 10. `maxDelta` must not be negative, or the value moves away.
inline float MoveTowards(float cur, float target, float maxDelta) {
    return std::fabs(target - cur) <= maxDelta ? target : cur + (target > cur ? maxDelta : -maxDelta);
}
}  // namespace Mathf

}  // namespace Engine
