// A movable, resizable touch control of the battle display. Its place and size are kept in the settings store's
// layout list under the control's entity name and applied to every copy of the control, in battle and in the
// layout editor; the editor's copies can be dragged.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Halvorn::Core {

class DragCustom : public Engine::Component,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IDragHandler {
public:
    // Raised whenever the stored layout changed; every control reloads its entry.
    static Engine::Event<> OnPlayerModifyPos;
    // Raised on pointer up.
    Engine::Event<> onClicked;

    // This copy lives in the layout editor and may be dragged.
    bool InSetting = false;
    bool IsScalable = true;
    HALVORN_REFLECT(DragCustom, InSetting, IsScalable)

    Engine::Ref<Engine::RectTransform> panelRectTransform;
    bool enableCustomUI = false;
    // The rectangle's size when the control started.
    Engine::Vector2 rectOriginalSize{0.0f, 0.0f};

    // Takes the stored entry of this control's name, if there is one: scale first, then position.
    void LoadPos();
    // Size = starting size times the scale (only when scalable).
    void ApplyScale(float scale);
    // Stores this control's position and scale (current width over starting width), then raises
    // OnPlayerModifyPos.
    void SavePos();

    // The event system sends a release only to what took the press, so the control takes presses.
    void OnPointerDown(Engine::PointerEventData& e) override {}
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;

    void Start() override;
    void OnDestroy() override;

private:
    Engine::EventToken layoutToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace Halvorn::Core
