// Shakes its entity: each ShakeOnce adds a wobble of the local position and rotation driven by smooth noise,
// faded in, then out, and gone when both fades are over. Put it on a camera or on the pivot a camera follows.
//
// Magnitude scales the wobble (positionInfluence metres and rotationInfluence degrees per unit); roughness is how
// fast the noise runs (noise cells per second), so a rough shake jitters and a smooth one sways. Shakes add up.
// The shaker only ever moves its entity by the change of its own offset, so whoever else places the entity
// between frames keeps their pose. Game time drives it: a time scale of 0 holds every shake where it is.
// The noise phases are drawn from Engine::Random when a shake starts, so a seeded run shakes the same way.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {

class CameraShaker : public Component {
public:
    // Offset per unit of magnitude at full strength: metres along the local axes, degrees about them.
    Vector3 positionInfluence{0.15f, 0.15f, 0.15f};
    Vector3 rotationInfluence{1.0f, 1.0f, 1.0f};
    HALVORN_REFLECT(CameraShaker, positionInfluence, rotationInfluence)

    // One shake: grows from nothing to full strength over fadeInTime seconds, then dies away over fadeOutTime.
    // A magnitude of 0 or less, or a shake that would last no time at all, does nothing.
    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);

    // Shakes still running.
    int activeShakeCount() const { return static_cast<int>(shakes_.size()); }
    // The offset applied to the entity now (local position, local Euler angles in degrees).
    const Vector3& positionOffset() const { return appliedPosition_; }
    const Vector3& rotationOffset() const { return appliedRotation_; }

    void Update() override;
    // A disabled or removed shaker takes its offset back off the entity.
    void OnDisable() override;

private:
    struct Shake {
        float magnitude = 0.0f;
        float roughness = 0.0f;
        float fadeIn = 0.0f;
        float fadeOut = 0.0f;
        float age = 0.0f;
        float noiseTime = 0.0f;
        unsigned seed[3] = {0, 0, 0};
    };
    static float Strength(const Shake& s);
    void Apply(const Vector3& position, const Vector3& rotation);

    std::vector<Shake> shakes_;
    Vector3 appliedPosition_{0.0f};
    Vector3 appliedRotation_{0.0f};
};

}  // namespace Engine
