// Vector, rotation and colour types with the game's conventions: metres, degrees at the API, +Y up, +Z forward, +X right.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <string>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
// Note: glm's constructor order is (w, x, y, z); use Math::Quat(x, y, z, w) to build one from stored components.
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
};

namespace Math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

inline const Vector3 Zero{0, 0, 0};
inline const Vector3 One{1, 1, 1};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Down{0, -1, 0};
inline const Vector3 Forward{0, 0, 1};
inline const Vector3 Back{0, 0, -1};
inline const Vector3 Right{1, 0, 0};
inline const Vector3 Left{-1, 0, 0};

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
inline Quaternion Quat(float x, float y, float z, float w) { return Quaternion(w, x, y, z); }

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);           // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);    // clamped to [0, 1]; 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);   // shortest signed difference in degrees, in [-180, 180]
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
float Sign(float v);                              // 1 for v >= 0, else -1
bool Approximately(float a, float b);

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
// Zero vector for very short input. Inline, as the hot loops of the physics and the transforms call it.
inline Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.0f);
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 Reflect(const Vector3& direction, const Vector3& normal);
float Angle(const Vector3& from, const Vector3& to);  // unsigned, degrees, computed in double precision
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Angle(const Vector2& from, const Vector2& to);
float Magnitude(const Vector2& v);

// Rotation from Euler angles in degrees, applied Z first, then X, then Y (R = Ry * Rx * Rz).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Euler angles in degrees of a rotation, each in [0, 360), inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose +Z points along forward and whose +Y lies in the plane of forward and up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);   // normalised, t clamped
Quaternion Inverse(const Quaternion& q);
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

// Transform matrix from translation, rotation and scale.
inline Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4x4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t, 1.0f);
    return m;
}

Color LerpColor(const Color& a, const Color& b, float t);

std::string ToString(const Vector3& v);

}  // namespace Math
}  // namespace Engine
