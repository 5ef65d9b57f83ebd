// The transparent surface over the garage's 3D view: a drag turns the shown vehicle, a click casts a ray into
// the view for the armour inspector.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class Camera;
}

namespace Halvorn::Core {

class GarageTouchBar : public Engine::Component, public Engine::IDragHandler, public Engine::IPointerClickHandler {
public:
    // When set, drags do not turn the vehicle.
    bool isDisableDrag = false;
    Engine::Event<Engine::Ray> OnClicked;
    Engine::Event<float> OnViewDrag;
    Engine::Event<Engine::Vector2> OnDecalClick;
    Engine::Event<Engine::Vector2> OnCameraDrag;
    Engine::Ref<Engine::Camera> armorInspectorCamera;

    HALVORN_REFLECT(GarageTouchBar, isDisableDrag, armorInspectorCamera)

    void OnDrag(Engine::PointerEventData& e) override;
    void OnPointerClick(Engine::PointerEventData& e) override;
};

}  // namespace Halvorn::Core
