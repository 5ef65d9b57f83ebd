// The drive of a ground vehicle: throttle, brake and steer become wheel torques, brake torques, tracked yaw
// and the visual motion of road wheels, track bones and track textures.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "vehicles/drive/PlayerTankControllerParameter.h"

#include <vector>

namespace Engine {
class Entity;
class MeshRenderer;
class Rigidbody;
class WheelCollider;
}  // namespace Engine

namespace Halvorn::Core {

class TankTracksController : public Engine::Component {
public:
    // An upper (return) wheel: turns with the first road wheel of its side.
    struct WheelData {
        Engine::Ref<Engine::Entity> wheelTransform;
        Engine::Vector3 wheelRotationAngles{0.0f};
    };
    // A simulated wheel with its collider and, for advanced tracks, the track bone it carries.
    struct WheelDataExt {
        Engine::Ref<Engine::Entity> wheelTransform;
        Engine::Vector3 wheelRotationAngles{0.0f};
        Engine::Ref<Engine::Entity> boneTransform;
        Engine::Ref<Engine::Entity> boneDefaultTransform;
        Engine::Ref<Engine::WheelCollider> col;
        SteerData steerData;
    };

    // Road wheels beyond this index on a side are not simulated.
    static constexpr int kMaxSimulatedWheels = 10;

    Engine::Ref<Engine::Rigidbody> rigid;
    Engine::Ref<Engine::Entity> vehicleDynamicsTransform;
    bool canControl = true;
    bool isPhysicUpdate = true;
    bool isEngineDestroyed = false;
    bool isInited = false;
    bool reversing = false;
    std::vector<Engine::Ref<Engine::Entity>> leftWheels, rightWheels, leftUpperWheels, rightUpperWheels;
    std::vector<Engine::Ref<Engine::Entity>> leftTrackBones, rightTrackBones;
    Engine::Ref<Engine::MeshRenderer> leftTrack, rightTrack;
    std::vector<Engine::Ref<Engine::WheelCollider>> allWheelColliders;
    PlayerTankControllerParameter PtcParameter;
    Engine::Ref<Engine::Entity> COM;
    // km/h, signed along the hull's forward.
    float currentSpeed = 0.0f;
    float leftTrackSpeed = 0.0f, rightTrackSpeed = 0.0f;
    // m/s^2 along the hull's forward, and the forward speed it was measured from (m/s).
    float acceleration = 0.0f;
    float lastVelocity = 0.0f;
    float engineRPM = 0.0f;
    // Inputs latched at the end of the previous physics step.
    float gasInput = 0.0f, brakeInput = 0.0f, steerInput = 0.0f;
    bool B_CalculateWheelOrBonePosition = false;
    std::vector<WheelDataExt> leftWheelData, rightWheelData;
    std::vector<WheelDataExt> steerWheelData;
    std::vector<WheelData> leftTrackUpperWheelData, rightTrackUpperWheelData;
    // The wheel template every road wheel copies, set by the assembly.
    std::shared_ptr<Engine::EntityTemplate> colliderFromPrefab;
    Engine::Vector2 leftTrackTextureOffset{0.0f}, rightTrackTextureOffset{0.0f};
    // Raw inputs written by the player's drive input or a bot, -1..1.
    float accelG = 0.0f, steerG = 0.0f;

    // Takes the hull body, sets its centre of mass and builds the wheel colliders.
    void Init();
    // km/h of a wheel's rim.
    static float RPMtoKMPH(float rpm, float radius) { return rpm * 2.0f * Engine::Math::PI * radius * 60.0f / 1000.0f; }

    void FixedUpdate() override;
    void Update() override;

protected:
    // The per-frame step; the player's drive overrides it and calls this first.
    virtual void UpdateStep();
    // Whether anyone could see the wheels turn; when not, the step keeps only the track speeds the links and
    // sounds read.
    virtual bool WheelVisualsWanted() const { return true; }

private:
    void SetWheels();
    WheelDataExt SetupWheels(Engine::Entity* wheel, Engine::Entity* bone, const Engine::EntityTemplate* templ,
                             const SteerData& steer);
    void EngineStep();
    void Braking();
    void Inputs();
    void ApplyMotorTorque(Engine::WheelCollider& col, bool left);
    void ApplyWheelSteerMotorTorque(Engine::WheelCollider& col);
    bool Grounded(const std::vector<WheelDataExt>& side, int index) const;
    void WheelAlign();
    void TrackSpeeds();
    void AlignSide(std::vector<WheelDataExt>& side, std::vector<WheelData>& upper, float& trackSpeed,
                   Engine::Vector2& textureOffset);
    Engine::Vector3 WheelOrBonePosition(const WheelDataExt& w, bool bone, bool first, bool last) const;
    float TorqueFactor() const;
    bool warnedWheels_ = false;
};

}  // namespace Halvorn::Core
