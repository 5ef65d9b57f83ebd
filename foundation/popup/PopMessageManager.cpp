// The game's confirm and cancel pop-up.
#include "foundation/popup/PopMessageManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Halvorn::Core {

PopMessageManager* PopMessageManager::Instance = nullptr;

void PopMessageManager::Start() {
    Instance = this;
    // Starts hidden; PushPopup shows the panel and an answer hides it again.
    if (popBar) popBar->SetActive(false);
    Engine::DontDestroyOnLoad(transform().root()->entity());
}

void PopMessageManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PopMessageManager::PushPopup(const std::string& message, std::function<void(bool)> callback, bool showCancel) {
    // Everything is checked before anything changes, so an incomplete set-up leaves the current
    // pop-up and its listeners as they were.
    if (!popBar || !popText || !popConfirm || !popCancel) {
        Engine::Debug::LogError("PopMessageManager on '" + entity()->name +
                                "': the panel, its text or a button is not set; the message was: " + message);
        return;
    }
    // Only the latest pop-up answers.
    popConfirm->onClick.Clear();
    popCancel->onClick.Clear();
    popCancel->entity()->SetActive(showCancel);

    Engine::Ref<Engine::Entity> bar = popBar;
    // Holds the panel by Ref and the callback by value, so it does not depend on this component
    // still existing. The panel is hidden before the callback runs; the other way round, a pop-up
    // opened by the callback would be hidden at once.
    auto answer = [bar, callback = std::move(callback)](bool confirmed) {
        if (bar) bar->SetActive(false);
        if (callback) callback(confirmed);
    };
    popConfirm->onClick.Add([answer] { answer(true); });
    popCancel->onClick.Add([answer] { answer(false); });

    popText->text = message;
    popBar->SetActive(true);
}

}  // namespace Halvorn::Core
