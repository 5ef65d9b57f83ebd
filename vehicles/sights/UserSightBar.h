// A press-and-hold control (the sight editor's and the touch display's elevation buttons): while it is held it
// reports, every frame, a value that stays at 1 for the first four seconds and then grows by 0.25 per second up
// to 15.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/PointerEventData.h"

namespace Halvorn::Core {

class UserSightBar : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::Event<float> OnValueChanged;
    bool isPressing = false;
    // Game seconds the control has been held.
    float pressTime = 0.0f;

    HALVORN_REFLECT(UserSightBar, isPressing, pressTime)

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void Update() override;
};

}  // namespace Halvorn::Core
