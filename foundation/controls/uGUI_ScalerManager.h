// The layout editor of the movable touch controls: tap a control to select it, move the slider to scale it.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {
class RectTransform;
class Slider;
class Text;
}  // namespace Engine

namespace Halvorn::Core {

class DragCustom;

class uGUI_ScalerManager : public Engine::Component {
public:
    // The editor area holding the control copies, the scale slider and the selected control's name (content).
    Engine::Ref<Engine::RectTransform> editRect;
    Engine::Ref<Engine::Slider> scaleSlider;
    Engine::Ref<Engine::Text> editText;
    HALVORN_REFLECT(uGUI_ScalerManager, editRect, scaleSlider, editText)

    // The controls found under editRect when the editor started, and the selected one.
    std::vector<Engine::Ref<DragCustom>> dragCustoms;
    Engine::Ref<DragCustom> activeDragCustom;

    void Start() override;
};

}  // namespace Halvorn::Core
