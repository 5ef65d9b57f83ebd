// Turret behaviours as content: the base kind, the tank destroyer's hull aim, the turretless tank's adjustable
// suspension and the self-propelled gun's artillery aim. Each turret works on its own copy; what they do comes
// with the turrets.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioListener;
class Camera;
class Entity;
class Text;
class WheelCollider;
}  // namespace Engine

namespace Halvorn::Core {

class PlayerCamera;
class SPGCamera;
class TankFire;
class TankInitSystem;
class TankTracksController;
class TurretController;

// A part of the local player's battle display by its path under the display's root ("SPGData",
// "SuspensionAttackingSwitch", "Middle/Android/OpenFireCross"), or null while the vehicle has no display (bots,
// or before the display has been built); the set-ups that need one wait for it.
Engine::Entity* FindBattleDisplayPanel(TankInitSystem* vehicle, const std::string& name);

class TurretActionData : public Engine::DataAsset {
public:
    // Set by the bot host: a bot drives the hull itself.
    bool isBotControl = false;
    HALVORN_REFLECT(TurretActionData, isBotControl)

    // A copy of the same kind for one turret, every listed field taken over.
    virtual std::shared_ptr<TurretActionData> Clone() const;
    // The turret this copy serves, once it is set up.
    virtual void OnIntialized(TurretController& controller) {}
    // After each laying step of that turret.
    virtual void OnUpdated() {}
};

// Turns the hull toward a target the gun cannot reach, while the driver gives no input.
class TDTurretAction : public TurretActionData {
public:
    HALVORN_REFLECT_DERIVED(TDTurretAction, TurretActionData)

    Engine::Ref<TankInitSystem> tankInitSystem;
    Engine::Ref<TurretController> currentController;

    std::shared_ptr<TurretActionData> Clone() const override;
    void OnIntialized(TurretController& controller) override;
    void OnUpdated() override;

    // The vehicle's drive: the assembly's drive, else the first drive under the vehicle.
    TankTracksController* DriveOf() const;

protected:
    // The hull turn toward a target the turret cannot reach.
    void HullAim();
};

// Normal and attacking ("Sniper Mode") suspension of a turretless tank that lays its gun by tilting the hull.
class StrvTurretAction : public TDTurretAction {
public:
    // Speed limits of the two modes, km/h.
    float maxNormalSpeed = 60.0f;
    float maxAttackingSpeed = 5.0f;
    // Suspension distance of every wheel in each mode, metres.
    float normalSuspension = 0.2f;
    float attackingSuspension = 0.5f;
    // Fastest tilt change, metres per second.
    float maxElevateAnglePerSecond = 0.1f;
    HALVORN_REFLECT_DERIVED(StrvTurretAction, TDTurretAction, maxNormalSpeed, maxAttackingSpeed, normalSuspension,
                            attackingSuspension, maxElevateAnglePerSecond)

    // (normal mode now): the user switched modes; the network game sends it on.
    Engine::Event<bool> OnUserToggleState;
    bool isAttackingMode = false;
    std::vector<Engine::Ref<Engine::WheelCollider>> wheelColliders, frontWheels, backWheels;
    // Current tilt offset, metres.
    float suspensionDis = 0.0f;
    Engine::Ref<Engine::Text> currentState;
    bool isPlayerControl = false;

    std::shared_ptr<TurretActionData> Clone() const override;
    void OnIntialized(TurretController& controller) override;
    void OnUpdated() override;
    void SwichMode();
    void OnSwitchToNormalMode();
    void OnSwitchToAttackingMode();
    void ElvateWheels(float delta);
    // Takes the drive's wheels and picks the front and rear axles by name.
    void SplitWheels(const std::vector<Engine::Ref<Engine::WheelCollider>>& wheels);
};

// Aims a self-propelled gun by a predicted impact point.
class SPGTurretAction : public TDTurretAction {
public:
    // Farthest horizontal distance of the aiming camera's point, metres.
    float maxDistance = 450.0f;
    HALVORN_REFLECT_DERIVED(SPGTurretAction, TDTurretAction, maxDistance)

    // An obstacle lies on the predicted path. The player's gun looks every frame, for its warning; a bot's gun
    // only when its bot asks (ObstaclesOnPath).
    bool hasObstacles = false;
    // The aim point is beyond the gun's reach (the aim is held at 45 degrees).
    bool isOutOfRange = false;
    // The main gun and this turret.
    Engine::Ref<TankFire> m_TankFire;
    Engine::Ref<TurretController> m_TurretController;
    // The overhead aiming camera and the vehicle's own camera, on the same camera object.
    Engine::Ref<SPGCamera> m_SPGCamera;
    Engine::Ref<PlayerCamera> m_VehicleCamera;
    // The aim object the turret is laid at.
    Engine::Ref<Engine::Entity> dumpObject;
    bool isManualCalibrate = false;
    bool isPlayer = false;
    bool isSPGView = false;
    bool isGodView = false;
    bool isPlayerUILoaded = false;
    Engine::Ref<Engine::Text> spgObstcaleWarning;
    Engine::Ref<Engine::AudioListener> commonListener;
    Engine::Ref<Engine::AudioListener> spgListener;
    // The predicted impact marker (player only; empty while its bundle is missing).
    Engine::Ref<Engine::Entity> SPGIndicate;
    Engine::Ref<Engine::Camera> mainCamera;

    std::shared_ptr<TurretActionData> Clone() const override;
    void OnIntialized(TurretController& controller) override;
    void OnUpdated() override;
    void ToggleGodView();
    void ToggleView();
    // What the vehicle's loaded event runs: the aim object and, for the player, the marker and the display set-up.
    void OnVehicleLoaded();
    // Whether an obstacle lies on the path the gun was last laid for, looked for now if not yet since.
    bool ObstaclesOnPath();

private:
    Engine::EventToken loadedToken_ = 0;
    // The predicted path of the last laying, and whether it is still to be looked along.
    std::vector<Engine::Vector3> path_;
    bool pathUnchecked_ = false;
    Engine::Vector3 blockPoint_{0.0f};
    void CheckPath();
};

}  // namespace Halvorn::Core
