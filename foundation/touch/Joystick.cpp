// The touch stick.
#include "foundation/touch/Joystick.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace Halvorn::Core {

// Turns pointer presses and drags into a knob position, and that position into coordinates for
// listeners. Both handlers place the knob through GetJoystickOffset and only then raise their
// event, because Coordinates reads the knob's position back. _returnHandle links the handlers to
// Update: a release sets it, a press clears it, and while it is set the offset shrinks frame by
// frame.
void Joystick::Start() {
    _returnHandle = true;
    Engine::RectTransform::Of(entity())->pivot = {0.5f, 0.5f};
    if (handle) handle->transform().SetParent(&transform(), false);
    Panel = GetComponent<Engine::Image>();
    _canvas = nullptr;
    // Takes the nearest canvas above the stick. With none, _canvas stays null and
    // GetJoystickOffset leaves the knob where it is.
    for (Engine::Transform* t = transform().parent(); t; t = t->parent())
        if (t->entity()->GetComponent<Engine::Canvas>()) {
            _canvas = Engine::RectTransform::Of(t->entity());
            break;
        }
}

Engine::Vector2 Joystick::Coordinates() const {
    // Written as a negated comparison so that a NaN radius is turned away along with zero and
    // negative ones, before the division.
    if (!handle || !(radius > 0.0f)) return {0.0f, 0.0f};
    const Engine::Vector2 p = handle->anchoredPosition;
    const float len = glm::length(p);
    if (len <= radius) return p / radius;
    return p / len;
}

Engine::Vector2 Joystick::GetJoystickOffset(const Engine::PointerEventData& e) {
    if (!handle) return {0.0f, 0.0f};
    Engine::Vector3 world;
    // When the pointer can't be projected onto the canvas the knob keeps its place, and the clamp
    // below still applies to it.
    if (_canvas && Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(_canvas.get(), e.position, world))
        handle->SetPosition(world);
    Engine::Vector2 offset = handle->anchoredPosition;
    if (glm::length(offset) > radius) {
        offset = glm::normalize(offset) * radius;
        handle->anchoredPosition = offset;
    }
    return offset;
}

void Joystick::OnPointerDown(Engine::PointerEventData& e) {
    _returnHandle = false;
    if (handle) handle->anchoredPosition = GetJoystickOffset(e);
    OnStartJoystickMovement.Invoke(this, Coordinates());
}

void Joystick::OnDrag(Engine::PointerEventData& e) {
    if (handle) handle->anchoredPosition = GetJoystickOffset(e);
    OnJoystickMovement.Invoke(this, Coordinates());
}

void Joystick::OnPointerUp(Engine::PointerEventData& e) {
    _returnHandle = true;
    OnEndJoystickMovement.Invoke(this);
}

void Joystick::Update() {
    if (!_returnHandle || !handle) return;
    const Engine::Vector2 p = handle->anchoredPosition;
    if (glm::length(p) > std::numeric_limits<float>::denorm_min()) {
        // An exponential glide back. The step is capped at the whole offset, so a long frame (a hitch) lands the
        // knob on the centre instead of flinging it past.
        const float dt = Engine::Time::deltaTime();
        // At the default rate of 4, a 1/60 s frame removes 1/15 of the offset, taking 20 to about
        // 18.67. From 0.25 s on, the factor is 1 and the offset becomes exactly zero.
        const Engine::Vector2 k{std::min(autoReturnSpeed.x * dt, 1.0f), std::min(autoReturnSpeed.y * dt, 1.0f)};
        handle->anchoredPosition = p - p * k;
    } else {
        // Reached in a frame that starts with the knob at rest, so the flag falls one frame after
        // the landing.
        _returnHandle = false;
    }
}

}  // namespace Halvorn::Core
