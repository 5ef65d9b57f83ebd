// Math helpers in the game's conventions; rotation order Z, X, Y; angles in degrees.
#include "engine/core/Math.h"

#include <algorithm>
#include <cstdio>

namespace Engine::Math {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works for a descending range: a = 10, b = 0, v = 5 gives -5 / -10 = 0.5.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// Never overshoots for a non-negative maxDelta; a negative one moves away from the target, so 0
// towards 10 by -2 gives -2.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor, unlike fmod, brings negative input into range: -30 with length 360 gives -30 + 360 =
    // 330. The clamp absorbs rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// A triangle wave with period 2 * length: for length 3, t = 4 gives 3 - |4 - 3| = 2, already on
// the way back.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta rather than target to go the short way round. The result is not
    // wrapped: 350 towards 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

// A critically damped spring. The caller keeps velocity between calls and passes the same variable
// each time, as it carries the motion from one step to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Polynomial approximation of exp(-x), which stays between 0 and 1 for non-negative x, so long
    // steps decay instead of blowing up.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Moves the working target to match the clamped change, which limits the speed; the real
    // target stays in original for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the result has passed the real target on the side it was heading for; it then
    // lands exactly on it.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / deltaTime;
    }
    return out;
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000. The tiny floor is what
    // lets 0 equal 0 under the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // The zero test matters when maxDistanceDelta is negative, where coinciding points would
    // otherwise divide by zero.
    if (len <= maxDistanceDelta || len == 0.0f) return target;
    return current + d / len * maxDistanceDelta;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float len = glm::length(v);
    if (len > maxLength && len > 0.0f) return v / len * maxLength;
    return v;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    float sq = glm::dot(n, n);
    if (sq < Epsilon) return v;
    // Dividing by the squared length means n need not be unit length.
    return v - n * (glm::dot(v, n) / sq);
}

Vector3 Project(const Vector3& v, const Vector3& n) {
    float sq = glm::dot(n, n);
    if (sq < Epsilon) return Vector3(0.0f);
    return n * (glm::dot(v, n) / sq);
}

// Here n must be unit length, as nothing divides by its square: a normal of length 2 would
// subtract four times too much.
Vector3 Reflect(const Vector3& d, const Vector3& n) { return d - 2.0f * glm::dot(d, n) * n; }

float Angle(const Vector3& from, const Vector3& to) {
    // Double precision and a clamp keep grazing and right-angle hits exact.
    double fx = from.x, fy = from.y, fz = from.z, tx = to.x, ty = to.y, tz = to.z;
    double denom = std::sqrt((fx * fx + fy * fy + fz * fz) * (tx * tx + ty * ty + tz * tz));
    if (denom < 1e-15) return 0.0f;
    double c = (fx * tx + fy * ty + fz * tz) / denom;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    c = std::clamp(c, -1.0, 1.0);
    return static_cast<float>(std::acos(c) * 180.0 / 3.14159265358979323846);
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    Vector3 c = glm::cross(from, to);
    // The axis only decides the sign. Parallel or opposite vectors have a zero cross product and
    // so keep the positive angle.
    return glm::dot(axis, c) < 0.0f ? -a : a;
}

float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Angle(const Vector2& from, const Vector2& to) { return Angle(Vector3(from, 0.0f), Vector3(to, 0.0f)); }
float Magnitude(const Vector2& v) { return glm::length(v); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalized(axis);
    // Normalized returns an exact zero vector for very short input, so this comparison is
    // reliable; a zero axis means no rotation.
    if (n == Vector3(0.0f)) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(const Vector3& d) {
    Quaternion qx = glm::angleAxis(d.x * Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(d.y * Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(d.z * Deg2Rad, Vector3(0, 0, 1));
    // The rightmost factor acts first, hence Z, X, Y. EulerAngles relies on this same order.
    return glm::normalize(qy * qx * qz);
}

static float Wrap360(double deg) {
    double r = std::fmod(deg, 360.0);
    // fmod keeps the sign of its input: -370 leaves -10, which becomes 350.
    if (r < 0.0) r += 360.0;
    if (r >= 360.0 - 1e-4) r = 0.0;  // read back exactly 0 rather than 359.9999
    return static_cast<float>(r);
}

Vector3 EulerAngles(const Quaternion& qIn) {
    // M = Ry * Rx * Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
    glm::dquat q(qIn.w, qIn.x, qIn.y, qIn.z);
    q = glm::normalize(q);
    glm::dmat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    double sx = std::clamp(-at(1, 2), -1.0, 1.0);
    // asin yields only -90 to 90, so angles may read back as a different triple for the same
    // rotation: Euler(120, 0, 0) comes back as about (60, 180, 180).
    double x = std::asin(sx);
    double y, z;
    if (std::fabs(sx) < 0.9999999) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: put all of the remaining turn into y.
        z = 0.0;
        // At x = 90 only y - z is determined, so Euler(90, 30, 10) reads back as about (90, 20,
        // 0).
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    constexpr double k = 180.0 / 3.14159265358979323846;
    return Vector3(Wrap360(x * k), Wrap360(y * k), Wrap360(z * k));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (f == Vector3(0.0f)) return Identity();
    // The order up x forward gives +X as right for +Y up and +Z forward; swapping it would mirror
    // the basis, which is then no rotation.
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Up parallel to forward: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return Identity();
    // glm::rotation expects unit vectors, hence the normalising above.
    return glm::rotation(a, b);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign is dropped. The dot product is the cosine of
    // half the angle, hence the doubling below.
    double d = std::fabs(static_cast<double>(glm::dot(a, b)));
    d = std::min(d, 1.0);
    return static_cast<float>(std::acos(d) * 2.0 * 180.0 / 3.14159265358979323846);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Turns the step into a fraction of the arc: 30 degrees out of 90 gives t = 1/3. The zero
    // check above prevents a division by zero.
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // Flipping b picks the shorter way round; without it the blend could take the long way.
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
Color LerpColor(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string ToString(const Vector3& v) {
    char buf[96];
    // snprintf bounds the write, so very large components are cut short instead of overrunning the
    // buffer.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace Engine::Math
