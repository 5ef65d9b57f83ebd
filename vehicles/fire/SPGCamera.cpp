// The overhead aiming camera of the artillery player and its touch zoom bar.
#include "vehicles/fire/SPGCamera.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "vehicles/state/VehiclesStateLayer.h"

#include <algorithm>

namespace Halvorn::Core {

using Engine::Vector3;
namespace Math = Engine::Math;

void SPGCamera::CleanAction() {
    CameraMovement.Clear();
    CameraToggleGodView.Clear();
    CameraScrollDeltaChanged.Clear();
    OnUpdatePlayerPos.Clear();
}

void SPGCamera::Start() { nextPos = startPoint = transform().position() + transform().forward() * 50.0f; }

// The inputs are heard from the moment the camera exists, on or off: the artillery aiming adds it switched off
// until the overhead view is chosen, and a god view toggled before that must still reach it.
void SPGCamera::Awake() {
    if (subscribed_) return;
    Engine::Ref<SPGCamera> self = this;
    movementToken_ = CameraMovement.Add([self](Engine::Vector2 input) {
        SPGCamera* cam = self.get();
        if (!cam || !cam->enabled()) return;
        const Vector3 ahead = Math::Normalized(Math::ProjectOnPlane(cam->transform().forward(), Math::Up));
        cam->moveIncreament +=
            Engine::Time::deltaTime() * (ahead * input.y + cam->transform().right() * input.x) * cam->moveSpeed;
    });
    godViewToken_ = CameraToggleGodView.Add([self](bool on) {
        SPGCamera* cam = self.get();
        if (!cam) return;
        if (on) {
            cam->maxHeight = godViewMaxHeight;
            cam->height = godViewMaxHeight;
            cam->maxCameraAngle = godViewMaxCameraAngle;
        } else {
            // Back from the god view the height limit is 45, above the starting 30.
            cam->maxHeight = 45.0f;
            cam->maxCameraAngle = defaultMaxCameraAngle;
        }
    });
    playerPosToken_ = OnUpdatePlayerPos.Add([self](Vector3 position, float farthest) {
        SPGCamera* cam = self.get();
        if (!cam) return;
        cam->playerPos = position;
        cam->maxDistance = farthest;
        cam->hasPlayerPos_ = true;
    });
    scrollToken_ = CameraScrollDeltaChanged.Add([self](float delta) {
        if (SPGCamera* cam = self.get()) cam->height += delta;
    });
    subscribed_ = true;
}

void SPGCamera::Update() { Step(Engine::Time::deltaTime()); }

void SPGCamera::Step(float dt) {
    // Until the gun has told where it is, a distance limit measured from the origin would pull the view point
    // away from where it started; the view waits.
    if (!hasPlayerPos_) return;

    const Vector3 look = nextPos - playerPos;
    if (Math::SqrMagnitude(look) > 1e-8f) y = Math::EulerAngles(Math::LookRotation(look)).y;

    const Vector3 v = startPoint + moveIncreament - playerPos;
    const Vector3 flat(v.x, 0.0f, v.z);
    const float flatLength = Math::Magnitude(flat);
    Vector3 offset = v;
    if (flatLength > maxDistance) {
        offset = Math::ClampMagnitude(flat, maxDistance) + Vector3(0.0f, v.y, 0.0f);
        moveIncreament = playerPos + offset - startPoint;
    }
    if (flatLength < minDistance) {
        offset = Math::Normalized(flat) * minDistance + Vector3(0.0f, v.y, 0.0f);
        moveIncreament = playerPos + offset - startPoint;
    }

    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(playerPos + offset + Math::Up * 50.0f, Math::Down, hit)) {
        nextPos = hit.point + Math::Up * height;
    } else {
        moveIncreament *= 0.95f;
        nextPos = playerPos + offset + Math::Up * 30.0f;
    }

    height = std::clamp(height, 0.0f, maxHeight);
    x = std::clamp(height * 1.5f, 5.0f, maxCameraAngle);
    transform().SetRotation(Math::Euler(x, y, z));
    transform().SetPosition(Math::Lerp(transform().position(), nextPos, dt * 5.0f));
}

void SPGCamera::Unsubscribe() {
    if (!subscribed_) return;
    CameraMovement.Remove(movementToken_);
    CameraToggleGodView.Remove(godViewToken_);
    OnUpdatePlayerPos.Remove(playerPosToken_);
    CameraScrollDeltaChanged.Remove(scrollToken_);
    subscribed_ = false;
}

void SPGCamera::OnDestroy() { Unsubscribe(); }

void SPGSlider::OnDrag(Engine::PointerEventData& e) { ElevationChanged(e.delta.y); }

namespace {
const Engine::GameStateRegistrar kSPGCameraState{"SPGCamera", {kVehiclesStateLayer, 0}, &SPGCamera::CleanAction};
}

}  // namespace Halvorn::Core
