// A half-line from an origin along a unit direction: what a screen point becomes for picking and aiming.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Ray() = default;
    // The direction is normalised; a zero direction becomes +Z.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Math::Magnitude(d) > 0.0f ? Math::Normalized(d) : Math::Forward) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
