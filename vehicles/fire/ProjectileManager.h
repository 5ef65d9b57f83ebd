// The ballistic helper shared by guns, shells, artillery aiming and the gun sight: travel and drop after a
// time, flight time to a distance, and the turn of a flight vector by the launch pitch and yaw.
#pragma once

#include "engine/core/Math.h"

namespace Halvorn::Core {

class ProjectileManager {
public:
    // Muzzle speed, m/s.
    float Velocity = 300.0f;
    // Fall acceleration, m/s^2 (0 for shells that fly straight).
    float Gravity = 9.8f;

    // (horizontal travel, drop) after t seconds: (Velocity * t, Gravity * t * 0.5 * t).
    Engine::Vector2 XY(float t) const;
    // Seconds to travel x metres horizontally.
    float x2t(float x) const;
    // 90 minus the angle between a and b, degrees.
    static float FireAngle(const Engine::Vector3& a, const Engine::Vector3& b);
    // v turned by pitch degrees about the world right axis, then by yaw degrees about the world up axis.
    // A shell flies along ProcessedXY((0, -drop, travel), its pitch, its yaw).
    static Engine::Vector3 ProcessedXY(const Engine::Vector3& v, float pitch, float yaw);
};

}  // namespace Halvorn::Core
