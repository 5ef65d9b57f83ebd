// The player's vehicle camera: input, the two views and the placement after every frame.
#include "vehicles/camera/PlayerCamera.h"

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputControl.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShaker.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/input/GameControl.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/touch/MouseLockModule.h"
#include "vehicles/camera/VehicleControlEvents.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace Halvorn::Core {

namespace {

// Bits of the named layers that exist; a missing name adds nothing (and says nothing, as this runs every frame).
int MaskOf(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names)
        if (const int layer = Engine::LayerMask::NameToLayer(n); layer >= 0) mask |= 1 << layer;
    return mask;
}

// Yaw (0..360) and pitch (-90..90, positive down) of the look rotation along a direction.
bool YawPitchOf(const Engine::Vector3& direction, float& yaw, float& pitch) {
    if (Engine::Math::SqrMagnitude(direction) < 1e-12f) return false;
    const Engine::Vector3 e = Engine::Math::EulerAngles(Engine::Math::LookRotation(direction));
    yaw = e.y;
    pitch = Engine::Math::DeltaAngle(0.0f, e.x);
    return true;
}

Engine::Quaternion AimRotation(const PlayerCamera::CameraInputCache& c) { return Engine::Math::Euler(c.y, c.x, 0.0f); }

}  // namespace

void PlayerCamera::Awake() {
    // The view switch must hear every change first, and the assembly adds its listeners right after making
    // the camera, before the camera's first frame: so it is added here.
    if (!m_Camera) m_Camera = GetComponent<Engine::Camera>();
    if (m_Camera) m_originalCullMask = m_Camera->cullingMask;
    if (!cameraTarget)
        if (Engine::Transform* t = transform().Find("CameraTarget")) cameraTarget = t->entity();
    if (!viewSwitchSubscribed_) {
        Engine::Ref<PlayerCamera> self(this);
        OnZoomStateChanged.Add([self](bool zoomIn) {
            if (self) self->OnZoomSwitch(zoomIn);
        });
        viewSwitchSubscribed_ = true;
    }
}

void PlayerCamera::Start() {
    if (!m_Camera) m_Camera = GetComponent<Engine::Camera>();
    if (m_Camera) {
        // Buildings and terrain are culled by their distance from the camera, not from its view plane.
        m_Camera->layerCullSpherical = true;
        m_Camera->layerCullDistances.fill(0.0f);
        if (const int building = Engine::LayerMask::NameToLayer("Building"); building >= 0)
            m_Camera->layerCullDistances[building] = 500.0f;
        if (const int terrain = Engine::LayerMask::NameToLayer("Terrian"); terrain >= 0)
            m_Camera->layerCullDistances[terrain] = 800.0f;
        if (!inZoomState) m_originalCullMask = m_Camera->cullingMask;
    } else {
        Engine::Debug::LogWarning("PlayerCamera on '" + entity()->name + "': the entity has no camera");
    }

    m_oberservePoint = Engine::Entity::Create("oberservePoint");
    if (!cameraTarget)
        if (Engine::Transform* t = transform().Find("CameraTarget")) cameraTarget = t->entity();

    if (topTrans) {
        m_CameraShaker = topTrans->GetComponent<Engine::CameraShaker>();
        if (!m_CameraShaker) m_CameraShaker = topTrans->AddComponent<Engine::CameraShaker>();
    }

    Engine::Ref<PlayerCamera> self(this);
    if (IsMobile)
        touchToken_ = VehicleControlEvents::cameraInput.Add([self](Engine::Vector2 drag) {
            if (self) self->OnTouchInput(drag);
        });

    GraphicSetting& graphic = uGUI_QualitySetting::graphic;
    commonInput.distance = graphic.playerCameraDistance;
    distanceToken_ = graphic.onCameraDistanceChanged.Add([self](float distance) {
        if (self) self->commonInput.distance = distance;
    });

    if (!gameControl && StaticResourcesReferences::Instance)
        gameControl = StaticResourcesReferences::Instance->gameControl;
}

void PlayerCamera::OnDestroy() {
    if (touchToken_) VehicleControlEvents::cameraInput.Remove(touchToken_);
    if (distanceToken_) uGUI_QualitySetting::graphic.onCameraDistanceChanged.Remove(distanceToken_);
    touchToken_ = distanceToken_ = 0;
    // The helper entity belongs to this camera alone.
    if (m_oberservePoint) Engine::Destroy(m_oberservePoint.get());
}

void PlayerCamera::Update() {
    if (IsMobile || !MouseLockModule::isLock() || !gameControl) return;
    Engine::InputAction* move = gameControl->m_Ground_CameraMove;
    Engine::InputAction* zoom = gameControl->m_Ground_Zoom;
    const Engine::Vector2 v = move ? move->ReadValue<Engine::Vector2>() : Engine::Vector2(0.0f);
    const float z = zoom ? zoom->ReadValue<float>() : 0.0f;
    const float dt = Engine::Time::deltaTime();
    // The pad's stick is a turning rate, so it is scaled by the frame time; the mouse's movement is already a
    // distance covered in this frame, so it gets the fixed step of the reference frame rate instead and the
    // same hand movement turns the view as far at any frame rate.
    const Engine::InputControl* source = move ? move->activeControl() : nullptr;
    const bool fromMouse = source && source->device == Engine::InputDeviceKind::Mouse;
    const float lookStep = fromMouse ? 1.0f / kMouseReferenceFrameRate : dt;
    OnUserInput(GetZoomSpeed(v.x * lookStep * 5.0f), -GetZoomSpeed(v.y * lookStep * 5.0f), z * dt * 0.1f);
}

void PlayerCamera::OnTouchInput(const Engine::Vector2& drag) {
    if (!enabled()) return;
    const float dt = Engine::Time::deltaTime();
    OnUserInput(GetZoomSpeed(drag.x) * dt * 60.0f, GetZoomSpeed(drag.y) * dt * 60.0f * 0.25f, 0.0f);
}

void PlayerCamera::OnUserInput(float mouseX, float mouseY, float scroll) {
    const ControlSetting& controls = uGUI_ControllorSetting::controlSetting;
    const float s = inZoomState ? controls.InZoomSensity : controls.NormalSensity;

    commonInput.x += mouseX * s;
    commonInput.y = std::clamp(commonInput.y + mouseY * s, kOrbitMinPitch, kOrbitMaxPitch);

    // Scrolling past an end switches views only once the view is already at that end, so the scroll that
    // brings the orbit distance to 0 (or the sight to level 0) stops there and the next one switches.
    bool switchView = false;
    if (inZoomState) {
        switchView = scroll < 0.0f && zoomInput.zoom == 0.0f;
        zoomInput.x += mouseX * s;
        zoomInput.y = std::clamp(zoomInput.y + mouseY * s, kSightMinPitch, kSightMaxPitch);
        zoomInput.zoom = std::clamp(zoomInput.zoom + scroll * 10.0f, minZoom, maxZoom);
    } else {
        switchView = scroll > 0.0f && commonInput.distance == 0.0f;
        commonInput.distance = std::clamp(commonInput.distance - scroll * 20.0f, minDistance, maxDistance);
    }
    if (switchView) ToggleZoomState();
}

float PlayerCamera::GetZoomSpeed(float a) const {
    const float fov = m_Camera ? m_Camera->fieldOfView : 60.0f;
    return std::clamp(fov / 60.0f, 0.1f, 1.0f) * a;
}

float PlayerCamera::ClampAngle(float a, float min, float max) {
    if (a < -360.0f) a += 360.0f;
    if (a > 360.0f) a -= 360.0f;
    return std::clamp(a, min, max);
}

void PlayerCamera::ToggleZoomState() {
    if (isAllowZoom) OnZoomStateChanged.Invoke(!inZoomState);
}

void PlayerCamera::ShakeCamera(float a) {
    if (m_CameraShaker) m_CameraShaker->ShakeOnce(2.0f * a, 2.0f * a, 0.1f, 0.5f);
}

void PlayerCamera::ZoomChange(int level) { zoomInput.zoom = static_cast<float>(level); }

void PlayerCamera::SetCameraDirection(const Engine::Vector3& direction) {
    float yaw = 0.0f, pitch = 0.0f;
    if (YawPitchOf(direction, yaw, pitch)) {
        commonInput.x = yaw;
        commonInput.y = pitch;
    }
    commonInput.zoom = 0.0f;
}

void PlayerCamera::OnZoomSwitch(bool zoomIn) {
    inZoomState = !inZoomState;
    if (zoomIn) EnterZoomState();
    else LeaveZoomState();
}

void PlayerCamera::EnterZoomState() {
    for (const auto& r : cullObjectsMeshs)
        if (r) r->SetEnabled(false);
    if (!m_Camera) m_Camera = GetComponent<Engine::Camera>();
    if (m_Camera)
        if (const int fx = Engine::LayerMask::NameToLayer("TransparentFX"); fx >= 0)
            m_Camera->cullingMask &= ~(1 << fx);
    m_distance = 0.0f;
    currentTargetPoint = gunnerTrans;
    // The sight opens on the point the orbit view aimed at.
    if (gunnerTrans && cameraTarget) {
        float yaw = 0.0f, pitch = 0.0f;
        if (YawPitchOf(cameraTarget->transform().position() - gunnerTrans->transform().position(), yaw, pitch)) {
            zoomInput.x = yaw;
            zoomInput.y = std::clamp(pitch, kSightMinPitch, kSightMaxPitch);
        }
    }
    zoomInput.distance = 0.0f;
}

void PlayerCamera::LeaveZoomState() {
    for (const auto& r : cullObjectsMeshs)
        if (r) r->SetEnabled(true);
    if (m_Camera) {
        m_Camera->cullingMask = m_originalCullMask;
        m_Camera->fieldOfView = 60.0f;
    }
    currentTargetPoint = topTrans;
}

void PlayerCamera::LateUpdate() {
    Engine::Entity* pivot = currentTargetPoint.get();

    // 1. Field of view in the sight; in orbit, the distance that keeps the camera out of walls and terrain.
    if (inZoomState) {
        static constexpr float kSightFov[] = {60.0f, 45.0f, 30.0f, 15.0f, 5.0f};
        const float level = std::floor(zoomInput.zoom);
        if (m_Camera && level >= 0.0f && level <= 4.0f) m_Camera->fieldOfView = kSightFov[static_cast<int>(level)];
    } else if (pivot) {
        const CameraInputCache& c = CurrentInput();
        const Engine::Vector3 from = pivot->transform().position();
        const Engine::Vector3 wanted = from - Engine::Math::Rotate(AimRotation(c), Engine::Vector3(0.0f, 0.0f, c.distance));
        Engine::RaycastHit hit;
        if (c.distance > 0.0f &&
            Engine::Physics::Raycast(from, wanted - from, hit, c.distance, MaskOf({"Building", "Terrian"})))
            // Half a metre short of the wall; a wall closer than that keeps the camera at the pivot rather than
            // putting it behind the wall.
            m_distance = std::max(hit.distance - 0.5f, 0.0f);
        else
            m_distance = c.distance;
    }

    // 2. The aimed point, on the camera's axis.
    float aimed = 10000.0f;
    if (!inZoomState && m_Camera) {
        const Engine::Ray ray = m_Camera->ViewportPointToRay(Engine::Vector3(0.5f, 0.5f, 0.0f));
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(ray.origin, ray.direction, hit, 1000.0f, MaskOf({"HitBox", "Building", "Terrian"})))
            aimed = Engine::Math::Distance(transform().position(), hit.point);
    }
    if (cameraTarget) cameraTarget->transform().SetLocalPosition(Engine::Vector3(0.0f, 0.0f, aimed));

    // 3. The sight key.
    if (gameControl && gameControl->m_Ground_ToggleFireCross && gameControl->m_Ground_ToggleFireCross->triggered())
        ToggleZoomState();

    // 4. Place the camera (the view switch may have changed the pivot).
    pivot = currentTargetPoint.get();
    if (!pivot) return;
    const Engine::Vector3 forward = Engine::Math::Rotate(AimRotation(CurrentInput()), Engine::Math::Forward);
    transform().SetPositionAndRotation(pivot->transform().position() - forward * m_distance,
                                       Engine::Math::LookRotation(forward));
}

}  // namespace Halvorn::Core
