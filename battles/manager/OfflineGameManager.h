// The garage's dispatcher of the offline battle modes: the mode menus describe a battle and invoke one of the
// request callbacks; each request makes the mode's component on a new entity that is kept across scene loads
// and hands it the description. One mode runs at a time.
#pragma once

#include "battles/manager/OfflineGameProperty.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class BotLogic;

class OfflineGameManager : public Engine::Component {
public:
    // Given to every bot of the endless battle (each bot gets its own copy).
    std::shared_ptr<BotLogic> infiniteModeBotLogic;
    OfflineGamePlaygroundProperty playgroundProperty;
    std::function<void()> onRaceGameRequest;
    std::function<void()> onPlaygroundRequest;
    std::function<void(const OfflineHistoricalBattleInfo&)> onHistoricalRequest;
    std::function<void(const OfflineGameProperty&)> onInfiniteGameRequest;
    HALVORN_REFLECT(OfflineGameManager, infiniteModeBotLogic, playgroundProperty)

    // The live manager: the first one made in the garage scene that is still there.
    static Engine::Ref<OfflineGameManager> _Instance;
    // The same value under its other spelling.
    static inline Engine::Ref<OfflineGameManager>& Instance = _Instance;

    // How each mode is set up on its new entity; a starter returns false when the mode did not start (its
    // entity then goes again). The modes register here at start-up; a mode nobody registered is not available.
    struct ModeStarters {
        std::function<bool(Engine::Entity&, OfflineGameManager&, const OfflineGameProperty&)> infinite;
        std::function<bool(Engine::Entity&, OfflineGameManager&, const OfflineHistoricalBattleInfo&)> historical;
        std::function<bool(Engine::Entity&, OfflineGameManager&, const OfflineGamePlaygroundProperty&)> playground;
        std::function<bool(Engine::Entity&, OfflineGameManager&)> race;
        std::function<bool(Engine::Entity&, OfflineGameManager&)> armyTraining;
    };
    static ModeStarters modes;
    // The garage's currently selected vehicle, for the training ground; the garage installs it.
    static std::function<std::string()> garageSelectedVehicle;

    // The entity of the mode that is starting or running; it stays until that mode is back in the garage.
    static Engine::Ref<Engine::Entity> runningMode;
    static bool IsModeRunning() { return static_cast<bool>(runningMode); }

    void Awake() override;
    // Fills the four request callbacks, then opens the settings as the start screen does.
    void Start() override;
    void OnDestroy() override;

    // The army training: bound to a control of the garage; it starts its battle by itself.
    void OnArmyTraningRequest();

    // The one way a mode is made: refused while another mode is starting or running, or when nobody
    // registered the mode; otherwise a new entity of that name, kept across scene loads, set up by start.
    Engine::Entity* LaunchMode(const std::string& entityName, const std::function<bool(Engine::Entity&)>& start);

    // A map the battle may ask for: known to the map catalogue (logged when not).
    static bool IsKnownMap(const std::string& mapName);

    // Back to the state at program start (tests, a new run).
    static void ResetStatics();

private:
    void FillRequestCallbacks();
};

}  // namespace Halvorn::Core
