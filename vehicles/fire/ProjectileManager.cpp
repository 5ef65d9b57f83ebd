// The ballistic helper.
#include "vehicles/fire/ProjectileManager.h"

namespace Halvorn::Core {

// Computes drag-free flight in closed form; drop is positive downwards, so it must be negated
// before ProcessedXY turns the flight vector.
Engine::Vector2 ProjectileManager::XY(float t) const { return {Velocity * t, Gravity * t * 0.5f * t}; }

float ProjectileManager::x2t(float x) const { return x / Velocity; }

float ProjectileManager::FireAngle(const Engine::Vector3& a, const Engine::Vector3& b) {
    return 90.0f - Engine::Math::Angle(a, b);
}

Engine::Vector3 ProjectileManager::ProcessedXY(const Engine::Vector3& v, float pitch, float yaw) {
    // Pitch has to come first: after a yaw of 90, a forward vector would lie along the pitch axis
    // and not tilt.
    const Engine::Vector3 pitched = Engine::Math::Rotate(Engine::Math::AngleAxis(pitch, Engine::Vector3(1, 0, 0)), v);
    return Engine::Math::Rotate(Engine::Math::AngleAxis(yaw, Engine::Vector3(0, 1, 0)), pitched);
}

}  // namespace Halvorn::Core
