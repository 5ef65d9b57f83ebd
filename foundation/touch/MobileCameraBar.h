// The touch area that turns a finger's drag into camera turning for the ground vehicle and the aircraft.
//
// The bar publishes on two events of its own rather than on the vehicle and aircraft hubs, which live in higher
// layers: VehicleControlEvents.cameraInput (vehicles) and FlightControlEvent.OnCameraMoved (aircraft) are meant
// to be these very events (a reference to them), so "the hub has listeners" means the same thing, and the hub's
// clearing clears them.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Halvorn::Core {

class MobileCameraBar : public Engine::Component,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    // The ground vehicle's camera input: (dx, -dy), scaled.
    static Engine::Event<Engine::Vector2> vehicleCameraInput;
    // The aircraft's camera input: 50 x (-dy, dx), scaled.
    static Engine::Event<Engine::Vector2> flightCameraInput;

    // Pixels to camera input: 1 until the bar starts, then 200 over the screen's width and height.
    float m_XScale = 1.0f;
    float m_YScale = 1.0f;
    // The finger that owns the bar; -1 when none does.
    int currentTouchID = -1;

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

    void Start() override;
    void OnDisable() override;
};

}  // namespace Halvorn::Core
