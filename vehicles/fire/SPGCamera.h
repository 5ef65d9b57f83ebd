// The artillery player's overhead aiming camera, on the vehicle camera's object: it looks down from above a
// ground point ahead of the gun that the player moves, zooms and switches to a straight-down god view; and
// SPGSlider, the touch bar's drag target that zooms it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Halvorn::Core {

class SPGCamera : public Engine::Component {
public:
    // Inputs from the artillery aiming and the touch bar: movement (x right, y forward), god view on or off,
    // zoom delta, and the gun's position with the farthest distance the view may go from it.
    static inline Engine::Event<Engine::Vector2> CameraMovement;
    static inline Engine::Event<bool> CameraToggleGodView;
    static inline Engine::Event<float> CameraScrollDeltaChanged;
    static inline Engine::Event<Engine::Vector3, float> OnUpdatePlayerPos;
    // Drops every listener of the four events.
    static void CleanAction();

    static constexpr float godViewMaxHeight = 90.0f;
    static constexpr float godViewMaxCameraAngle = 90.0f;
    static constexpr float defaultViewMaxHeight = 30.0f;
    static constexpr float defaultMaxCameraAngle = 45.0f;
    // Nearest horizontal distance of the view's point from the gun, metres.
    static constexpr float minDistance = 15.0f;

    // Camera angles, degrees (x pitch, y yaw, z roll).
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Height above the ground point, metres.
    float height = 25.0f;
    Engine::Vector3 nextPos{0.0f};
    // How far the player has moved the view point from where it started.
    Engine::Vector3 moveIncreament{0.0f};
    Engine::Vector3 startPoint{0.0f};
    Engine::Vector3 playerPos{0.0f};
    float moveSpeed = 20.0f;
    float maxHeight = defaultViewMaxHeight;
    float maxCameraAngle = defaultMaxCameraAngle;
    float maxDistance = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // One camera step of dt seconds (what Update does with the frame time).
    void Step(float dt);

private:
    void Unsubscribe();
    Engine::EventToken movementToken_ = 0, godViewToken_ = 0, playerPosToken_ = 0, scrollToken_ = 0;
    bool subscribed_ = false;
    // The gun's position has been heard at least once; the view point is kept relative to it.
    bool hasPlayerPos_ = false;
};

class SPGSlider : public Engine::Component, public Engine::IDragHandler {
public:
    // The vertical movement of each drag event, in pixels.
    Engine::Event<float> ElevationChanged;
    void OnDrag(Engine::PointerEventData& e) override;
};

}  // namespace Halvorn::Core
