// A widget's raw pointer events as events the game can subscribe to: the touch drive buttons act while held
// (press and release), the fire buttons on a click.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/PointerEventData.h"

namespace Halvorn::Core {

class PointerEventTrigger : public Engine::Component,
                            public Engine::IPointerDownHandler,
                            public Engine::IPointerUpHandler,
                            public Engine::IPointerClickHandler {
public:
    Engine::Event<Engine::PointerEventData*> onPointerDown;
    Engine::Event<Engine::PointerEventData*> onPointerUp;
    Engine::Event<Engine::PointerEventData*> onPointerClick;

    HALVORN_REFLECT(PointerEventTrigger)

    void OnPointerDown(Engine::PointerEventData& e) override { onPointerDown(&e); }
    void OnPointerUp(Engine::PointerEventData& e) override { onPointerUp(&e); }
    void OnPointerClick(Engine::PointerEventData& e) override { onPointerClick(&e); }
};

}  // namespace Halvorn::Core
