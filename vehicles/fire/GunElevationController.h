// The extra gun elevation the local player dials in for lobbed fire: read from the elevation keys every frame,
// kept within 0..45 degrees, and handed to the main turret and the gun sight whenever it changes.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Halvorn::Core {

class GameControl;
class TurretController;
class UserSightManager;

class GunElevationController : public Engine::Component {
public:
    // Degrees above the line of sight.
    float fireAngle = 0.0f;
    // The value last handed on.
    float m_fireAngle = 0.0f;
    // The gun sight, whose range marks follow the elevation; may stay empty.
    Engine::Ref<UserSightManager> userSightManager;
    // The main gun's turret.
    Engine::Ref<TurretController> turretController;
    // The shared input map; taken from the shared resources at the first frame when not set.
    std::shared_ptr<GameControl> gameControl;

    // The display's elevate and depress buttons.
    void ElevationChange(float value);
    void ElevationReset();

    void Start() override;
    void Update() override;
};

}  // namespace Halvorn::Core
