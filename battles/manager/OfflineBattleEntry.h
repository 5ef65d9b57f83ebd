// The garage's plain way into an endless battle until the offline-mode menu comes: one button that asks the
// offline game manager for a battle of the description set in the scene.
#pragma once

#include "battles/manager/OfflineGameProperty.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Button.h"

namespace Halvorn::Core {

class OfflineBattleEntry : public Engine::Component {
public:
    Engine::Ref<Engine::Button> startButton;
    OfflineGameProperty gameProperty;
    HALVORN_REFLECT(OfflineBattleEntry, startButton, gameProperty)

    void Start() override;
    // What the button does.
    void RequestBattle();
};

}  // namespace Halvorn::Core
