// The drive parameters of a ground vehicle: wheel template, engine sound and track data, torques, speed
// limits, steering, and the steerable wheels of a wheeled vehicle.
#pragma once

#include "engine/assets/EntityTemplate.h"
#include "engine/core/AnimationCurve.h"
#include "engine/serial/Reflect.h"
#include "vehicles/assembly/VehicleEngineSoundData.h"
#include "vehicles/assembly/VehicleTrackData.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

// How a set of steerable wheels is built and driven.
struct SteerData {
    // Carries the wheel collider these wheels copy; empty: the vehicle's own wheel template.
    std::shared_ptr<Engine::EntityTemplate> wheelCollider;
    // Stored with the wheels; every steerable wheel is driven either way.
    bool isMotor = false;
    bool isSteerable = false;
    // Steer angle at full input, degrees.
    float maxSteerAngle = 0.0f;
    HALVORN_REFLECT(SteerData, wheelCollider, isMotor, isSteerable, maxSteerAngle)
};

// Wheels, found by name among the model's top-level parts, that share one SteerData.
struct SteerableWheel {
    std::vector<std::string> wheels;
    SteerData steerData;
    HALVORN_REFLECT(SteerableWheel, wheels, steerData)
};

struct PlayerTankControllerParameter {
    // Local axis about which the road-wheel models spin.
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    // Carries the wheel collider every road wheel copies.
    std::shared_ptr<Engine::EntityTemplate> TankWheelCollider;
    std::shared_ptr<VehicleEngineSoundData> vehicleEngineSoundData;
    // Link-by-link tracks; empty: the model's track meshes scroll their texture.
    std::shared_ptr<VehicleTrackData> TrackData;
    // Shown in the garage only, kg.
    int Mass = 0;
    // Torque factor by speed in km/h.
    Engine::AnimationCurve engineTorqueCurve{Engine::Keyframe(0.0f, 1.0f), Engine::Keyframe(60.0f, 0.0f)};
    // Motor torques and brake torque per wheel, N*m.
    float engineTorque = 3500.0f;
    float reversingEngineTorque = 3500.0f;
    float brakeTorque = 5000.0f;
    // Carried with the data; the drive does not read them.
    float minEngineRPM = 1000.0f;
    float maxEngineRPM = 5000.0f;
    // Forward and reverse speed limits, km/h.
    float maxSpeed = 60.0f;
    float minSpeed = 15.0f;
    // Yaw acceleration of tracked steering.
    float steerTorque = 5.0f;
    // Tracked steering adds yaw only below this, degrees per second.
    float maxAngularVelocity = 35.0f;
    bool isWheelVehicle = false;
    std::vector<SteerableWheel> steerableWheels;
    Axis wheelRotateAxis = Axis::X;

    HALVORN_REFLECT(PlayerTankControllerParameter, TankWheelCollider, vehicleEngineSoundData, TrackData, Mass,
                    engineTorqueCurve, engineTorque, reversingEngineTorque, brakeTorque, minEngineRPM, maxEngineRPM,
                    maxSpeed, minSpeed, steerTorque, maxAngularVelocity, isWheelVehicle, steerableWheels,
                    wheelRotateAxis)
};

}  // namespace Halvorn::Core
