// The garage's endless-battle button.
#include "battles/manager/OfflineBattleEntry.h"

#include "battles/manager/OfflineGameManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"

namespace Halvorn::Core {

// Hooks the button's click to RequestBattle, which hands gameProperty to the infinite-game
// callback of the live OfflineGameManager. The manager fills that callback in its own Start, so it
// is looked up at each click.
void OfflineBattleEntry::Start() {
    if (!startButton) {
        Engine::Debug::LogWarning("OfflineBattleEntry on '" + entity()->name + "': no startButton; the battle cannot be started");
        return;
    }
    // The button can still hold the listener after this component is destroyed; the Ref then tests
    // false.
    Engine::Ref<OfflineBattleEntry> self(this);
    startButton->onClick.Add([self] {
        if (self) self->RequestBattle();
    });
}

void OfflineBattleEntry::RequestBattle() {
    OfflineGameManager* manager = OfflineGameManager::Instance.get();
    if (!manager || !manager->onInfiniteGameRequest) {
        Engine::Debug::LogWarning("OfflineBattleEntry: no offline game manager in the garage; the battle cannot be started");
        return;
    }
    manager->onInfiniteGameRequest(gameProperty);
}

}  // namespace Halvorn::Core
