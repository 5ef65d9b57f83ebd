// The modal message of the whole game: one text with a confirm button and, when asked, a cancel button; the
// caller hears which one was pressed. A service component of the start-up set, kept across scenes.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Entity;
class Text;
}  // namespace Engine

namespace Halvorn::Core {

class PopMessageManager : public Engine::Component {
public:
    // Set when the component starts.
    static PopMessageManager* Instance;

    // The panel, its text and its buttons; content on the service template.
    Engine::Ref<Engine::Entity> popBar;
    Engine::Ref<Engine::Text> popText;
    Engine::Ref<Engine::Button> popConfirm;
    Engine::Ref<Engine::Button> popCancel;
    HALVORN_REFLECT(PopMessageManager, popBar, popText, popConfirm, popCancel)

    // Shows the message. Either button hides the panel and then calls back: true for confirm, false for cancel
    // (the callback may be empty). A message pushed while one shows replaces it, and only the latest caller is
    // answered.
    void PushPopup(const std::string& message, std::function<void(bool)> callback, bool showCancel);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace Halvorn::Core
