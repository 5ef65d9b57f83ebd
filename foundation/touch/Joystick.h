// The on-screen touch stick of the touch controls (vehicles, aircraft, soldiers, strategy mode): the knob follows
// the finger within `radius` of the centre and glides back when released.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Halvorn::Core {

class Joystick : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IDragHandler,
                 public Engine::IPointerUpHandler {
public:
    // The knob (content).
    Engine::Ref<Engine::RectTransform> handle;
    // Per-axis rate of the glide back to the centre, per second.
    Engine::Vector2 autoReturnSpeed{4.0f, 4.0f};
    // The knob's travel, in canvas units.
    float radius = 40.0f;
    HALVORN_REFLECT(Joystick, handle, autoReturnSpeed, radius)

    // The stick's own background, taken when it starts.
    Engine::Ref<Engine::Image> Panel;

    // (stick, coordinates)
    Engine::Event<Joystick*, Engine::Vector2> OnStartJoystickMovement;
    Engine::Event<Joystick*, Engine::Vector2> OnJoystickMovement;
    Engine::Event<Joystick*> OnEndJoystickMovement;

    // The knob's offset over `radius` inside the radius, else the offset's direction: each component in -1..1
    // and never longer than 1.
    Engine::Vector2 Coordinates() const;
    // Puts the knob under the pointer, kept within `radius`; returns its offset from the centre.
    Engine::Vector2 GetJoystickOffset(const Engine::PointerEventData& e);

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

    void Start() override;
    void Update() override;

    bool returningHandle() const { return _returnHandle; }

private:
    bool _returnHandle = true;
    Engine::Ref<Engine::RectTransform> _canvas;
};

}  // namespace Halvorn::Core
