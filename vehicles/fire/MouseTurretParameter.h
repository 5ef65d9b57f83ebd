// The limits and speeds of one turret and its gun, and its optional turret behaviour.
#pragma once

#include "engine/serial/Reflect.h"
#include "vehicles/fire/TurretActionData.h"

#include <memory>

namespace Halvorn::Core {

struct MouseTurretParameter {
    // Traverse limit either side of the rest pose, degrees.
    float maxTurretAngle = 0.0f;
    // Elevation and depression limits, degrees (both positive).
    float UpMaxDegree = 0.0f;
    float DownMaxDegree = 0.0f;
    float turretDegreesPerSecond = 0.0f;
    float gunDegreesPerSecond = 0.0f;
    // Yaw added to the turret when it is set up, degrees.
    float offset = 0.0f;
    std::shared_ptr<TurretActionData> actionData;

    HALVORN_REFLECT(MouseTurretParameter, maxTurretAngle, UpMaxDegree, DownMaxDegree, turretDegreesPerSecond,
                    gunDegreesPerSecond, offset, actionData)
};

}  // namespace Halvorn::Core
