// Camera turning by dragging on the touch bar.
#include "foundation/touch/MobileCameraBar.h"

#include "engine/ui/Screen.h"
#include "foundation/state/StateLayers.h"

namespace Halvorn::Core {

Engine::Event<Engine::Vector2> MobileCameraBar::vehicleCameraInput;
Engine::Event<Engine::Vector2> MobileCameraBar::flightCameraInput;

void MobileCameraBar::Start() {
    m_XScale = 200.0f / static_cast<float>(Engine::Screen::width());
    m_YScale = 200.0f / static_cast<float>(Engine::Screen::height());
}

void MobileCameraBar::OnBeginDrag(Engine::PointerEventData& e) {
    if (currentTouchID == -1) currentTouchID = e.pointerId;
}

void MobileCameraBar::OnDrag(Engine::PointerEventData& e) {
    if (e.pointerId != currentTouchID) return;
    const float dx = e.delta.x;
    const float dy = e.delta.y;
    if (flightCameraInput.HasSubscribers()) flightCameraInput.Invoke(Engine::Vector2(-dy * m_YScale, dx * m_XScale) * 50.0f);
    if (vehicleCameraInput.HasSubscribers()) vehicleCameraInput.Invoke(Engine::Vector2(dx * m_XScale, -dy * m_YScale));
}

void MobileCameraBar::OnEndDrag(Engine::PointerEventData& e) {
    // Only the owner's lift frees the bar: a second finger brushing it must not take the camera from the first.
    if (e.pointerId == currentTouchID) currentTouchID = -1;
}

void MobileCameraBar::OnDisable() {
    // A bar hidden mid-drag never hears that drag end.
    currentTouchID = -1;
}

namespace {
const Engine::GameStateRegistrar kMobileCameraBarState{"MobileCameraBar", {kFoundationStateLayer, 0}, [] {
    MobileCameraBar::vehicleCameraInput.Clear();
    MobileCameraBar::flightCameraInput.Clear();
}};
}

}  // namespace Halvorn::Core
