// A menu button that goes from one panel of a screen to another (a settings page, its sub-pages and the way
// back): clicking the button on the same entity hides `hide` and shows `show`. Either may be left empty: a
// "Back" that only closes its screen shows nothing.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class uGUI_PanelSwitch : public Engine::Component {
public:
    Engine::Ref<Engine::Entity> show;
    Engine::Ref<Engine::Entity> hide;
    HALVORN_REFLECT(uGUI_PanelSwitch, show, hide)

    // What a click does.
    void Switch();
    void Start() override;
};

}  // namespace Halvorn::Core
