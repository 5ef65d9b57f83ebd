// The local ground vehicle's camera. Two views: the orbit view around the vehicle's camera pivot at a zoom
// distance of 0..15 m, kept out of walls and terrain, and the gun-sight view at the muzzle with five
// field-of-view steps (60, 45, 30, 15, 5 degrees). Each view keeps its own yaw, pitch, zoom and distance; the
// orbit view's yaw and pitch also follow the input while the sight is up. After every frame the camera marks
// the point it aims at with its child "CameraTarget" (the guns lay on it) and places itself.
//
// Switching views always goes through OnZoomStateChanged: the camera's own view switch is its first listener,
// and the display, the sight vignette, the damage marks and artillery aiming follow it. Artillery
// (isAllowZoom false) never enters the sight.
//
// Input: the desktop mouse and pad while the cursor is locked, the touch camera bar on phones, the wheel or
// triggers for zoom (scrolling in past 0 m enters the sight, scrolling out past level 0 leaves it), and the
// "Ground" map's ToggleFireCross.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Engine {
class Camera;
class CameraShaker;
class Entity;
class MeshRenderer;
}  // namespace Engine

namespace Halvorn::Core {

class GameControl;

class PlayerCamera : public Engine::Component {
public:
    // One view's aim: yaw x and pitch y in degrees (pitch positive looks down), the gun-sight zoom level and the
    // orbit distance in metres.
    struct CameraInputCache {
        float x = 0.0f;
        float y = 0.0f;
        float zoom = 0.0f;
        float distance = 0.0f;
        HALVORN_REFLECT(CameraInputCache, x, y, zoom, distance)
    };

    // Mouse movement arrives as a distance per frame; it is turned into the same turn per unit of movement that
    // the stick rate gives in one frame at this frame rate.
    static constexpr float kMouseReferenceFrameRate = 60.0f;
    // The orbit view's pitch range, and the gun sight's (short of straight up or down, so the view never flips).
    static constexpr float kOrbitMinPitch = -45.0f;
    static constexpr float kOrbitMaxPitch = 75.0f;
    static constexpr float kSightMinPitch = -89.0f;
    static constexpr float kSightMaxPitch = 89.0f;

    // Raised with true to enter the gun-sight view and with false to leave it.
    Engine::Event<bool> OnZoomStateChanged;

    // What the camera looks from (sight) or around (orbit): topTrans or gunnerTrans.
    Engine::Ref<Engine::Entity> currentTargetPoint;
    // The camera's child "CameraTarget", placed on the aimed point.
    Engine::Ref<Engine::Entity> cameraTarget;
    bool inZoomState = false;
    bool IsMobile = false;
    bool isAllowZoom = true;
    Engine::Ref<Engine::Camera> m_Camera;
    // Hidden while the sight is up (the turret's own meshes).
    std::vector<Engine::Ref<Engine::MeshRenderer>> cullObjectsMeshs;
    // Orbit pivot and the gun sight's eye point.
    Engine::Ref<Engine::Entity> topTrans;
    Engine::Ref<Engine::Entity> gunnerTrans;
    float fireAngle = 0.0f;
    // The distance from currentTargetPoint applied this frame.
    float m_distance = 10.0f;
    int m_originalCullMask = 0;
    Engine::Ref<Engine::CameraShaker> m_CameraShaker;
    Engine::Ref<Engine::Entity> m_oberservePoint;
    float maxDistance = 15.0f;
    float minDistance = 0.0f;
    float maxZoom = 4.0f;
    float minZoom = 0.0f;
    CameraInputCache commonInput{0.0f, 0.0f, 0.0f, 15.0f};
    CameraInputCache zoomInput{0.0f, 0.0f, 4.0f, 0.0f};

    HALVORN_REFLECT(PlayerCamera, currentTargetPoint, cameraTarget, inZoomState, IsMobile, isAllowZoom, m_Camera,
                    cullObjectsMeshs, topTrans, gunnerTrans, fireAngle, m_distance, maxDistance, minDistance,
                    maxZoom, minZoom, commonInput, zoomInput)

    // The input map; taken from the shared resources when the camera starts if nobody set it.
    std::shared_ptr<GameControl> gameControl;

    // The active view's cache.
    CameraInputCache& CurrentInput() { return inZoomState ? zoomInput : commonInput; }
    const CameraInputCache& CurrentInput() const { return inZoomState ? zoomInput : commonInput; }

    // Asks for the other view (nothing for artillery).
    void ToggleZoomState();
    // A shake of strength a (shots 1, hits 2, blocked hits 1.5).
    void ShakeCamera(float a);
    // The gun sight's zoom level (the touch zoom buttons).
    void ZoomChange(int level);
    // Points the orbit view along a world direction.
    void SetCameraDirection(const Engine::Vector3& direction);
    // One step of camera input: turn by mouseX / mouseY (times the player's camera speed) and zoom by scroll.
    void OnUserInput(float mouseX, float mouseY, float scroll);
    // Input scaled down as the view narrows: clamp(field of view / 60, 0.1, 1) x a.
    float GetZoomSpeed(float a) const;
    // Wraps an angle once into -360..360, then clamps it.
    static float ClampAngle(float a, float min, float max);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnZoomSwitch(bool zoomIn);
    void EnterZoomState();
    void LeaveZoomState();
    void OnTouchInput(const Engine::Vector2& drag);

    bool viewSwitchSubscribed_ = false;
    Engine::EventToken touchToken_ = 0;
    Engine::EventToken distanceToken_ = 0;
};

}  // namespace Halvorn::Core
