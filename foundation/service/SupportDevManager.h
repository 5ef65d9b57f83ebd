// The developer-support note of the garage: shown at most once a run, to Chinese-speaking players who have
// played a few endless battles, in half of those cases; its buttons open the desktop edition's store page and
// the support page.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <cstddef>
#include <string>

namespace Engine {
class Button;
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class SupportDevManager : public Engine::Component {
public:
    struct UIComponent {
        Engine::Ref<Engine::Button> buyPCBtn;
        Engine::Ref<Engine::Button> supportDevBtn;
        Engine::Ref<Engine::Button> confirmBtn;
        // The note's panel.
        Engine::Ref<Engine::Entity> supportCNBar;
        HALVORN_REFLECT(UIComponent, buyPCBtn, supportDevBtn, confirmBtn, supportCNBar)
    };

    // Set once the note has been shown in this run.
    static bool notifiedPlayer;
    // Endless-battle results the player needs before the note may show.
    static constexpr std::size_t MinEndlessResults = 2;

    UIComponent uiComponent;
    // Page addresses (settings of the screen), opened in the system browser.
    std::string desktopStorePageUrl = "https://store.halvorn.example/desktop";
    std::string supportPageUrl = "https://halvorn.example/support";
    HALVORN_REFLECT(SupportDevManager, uiComponent, desktopStorePageUrl, supportPageUrl)

    void Start() override;

    // Back to the state at program start (tests).
    static void ResetStatics() { notifiedPlayer = false; }
};

}  // namespace Halvorn::Core
