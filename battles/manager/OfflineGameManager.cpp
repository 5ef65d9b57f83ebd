// The garage's dispatcher of the offline battle modes.
#include "battles/manager/OfflineGameManager.h"

#include "battles/state/BattlesStateLayer.h"
#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"

namespace Halvorn::Core {

// Turns garage requests into mode entities, with LaunchMode as the single gate. Awake claims the
// shared _Instance, Start fills the request callbacks, and each callback wraps the registered
// starter of its mode into a function that LaunchMode runs on the new entity. The statics outlive
// a manager: runningMode refuses a second mode even when the request comes from a manager in
// another scene, and it tests false again once the mode's entity is destroyed.
Engine::Ref<OfflineGameManager> OfflineGameManager::_Instance;
OfflineGameManager::ModeStarters OfflineGameManager::modes;
std::function<std::string()> OfflineGameManager::garageSelectedVehicle;
Engine::Ref<Engine::Entity> OfflineGameManager::runningMode;

void OfflineGameManager::ResetStatics() {
    _Instance = nullptr;
    runningMode = nullptr;
}

namespace {
// The registered starters and the garage hook are installed once by the layers and stay; only what a run
// changes goes back.
const Engine::GameStateRegistrar kOfflineGameManagerState{"OfflineGameManager", {kBattlesStateLayer, 0},
                                                          &OfflineGameManager::ResetStatics};
}  // namespace

void OfflineGameManager::Awake() {
    // Tests false both before the first manager and after the claimed one was destroyed, so a
    // later manager can take the place.
    if (!_Instance) {
        _Instance = this;
        return;
    }
    if (_Instance.get() != this)
        Engine::Debug::LogWarning("OfflineGameManager on '" + entity()->name +
                                  "': the scene holds another manager already; requests go to that one");
}

void OfflineGameManager::Start() {
    FillRequestCallbacks();
    uGUI_QualitySetting::Init();
}

void OfflineGameManager::OnDestroy() {
    // A duplicate manager that goes away must not clear the reference to the one in use.
    if (_Instance.get() == this) _Instance = nullptr;
}

bool OfflineGameManager::IsKnownMap(const std::string& mapName) {
    // Without a catalogue every map counts as unknown and is logged the same way.
    if (MapDataManager::Instance && MapDataManager::Instance->GetMapData(mapName)) return true;
    Engine::Debug::LogError("OfflineGameManager: the map \"" + mapName + "\" is not in the map catalogue");
    return false;
}

Engine::Entity* OfflineGameManager::LaunchMode(const std::string& entityName,
                                               const std::function<bool(Engine::Entity&)>& start) {
    if (IsModeRunning()) {
        Engine::Debug::LogWarning("OfflineGameManager: " + entityName + " is not started: the battle mode '" +
                                  runningMode->name + "' is starting or running");
        return nullptr;
    }
    if (!start) {
        Engine::Debug::LogWarning("OfflineGameManager: the battle mode " + entityName + " is not available yet");
        return nullptr;
    }
    Engine::Entity* mode = Engine::Entity::Create(entityName);
    Engine::DontDestroyOnLoad(mode);
    // Set before start runs, so a request made from inside the starter already meets the refusal
    // above.
    runningMode = mode;
    if (!start(*mode)) {
        Engine::Debug::LogWarning("OfflineGameManager: the battle mode " + entityName + " did not start");
        // The gate is opened and the entity removed at once, so the next request can start
        // straight after a failed one.
        runningMode = nullptr;
        Engine::DestroyImmediate(mode);
        return nullptr;
    }
    return mode;
}

void OfflineGameManager::FillRequestCallbacks() {
    Engine::Ref<OfflineGameManager> self(this);
    onInfiniteGameRequest = [self](const OfflineGameProperty& property) {
        // A description of another mode is dropped without a log entry.
        if (!self || property.gameModeEnum != GameModeEnum::InfiniteMode) return;
        const OfflineGameProperty checked = property.Checked();
        if (!IsKnownMap(checked.mapName)) return;
        // A missing starter has to reach LaunchMode as a null function. Wrapped in the lambda it
        // would look callable, and the request would end as "did not start" instead of "not
        // available yet".
        auto starter = modes.infinite;
        self->LaunchMode("OfflineGameInfiniteModeModule", starter ? std::function<bool(Engine::Entity&)>(
            [self, starter, checked](Engine::Entity& e) { return self && starter(e, *self, checked); })
                                                               : nullptr);
    };
    onHistoricalRequest = [self](const OfflineHistoricalBattleInfo& info) {
        if (!self) return;
        auto starter = modes.historical;
        self->LaunchMode("HistoricalModule", starter ? std::function<bool(Engine::Entity&)>(
            [self, starter, info](Engine::Entity& e) { return self && starter(e, *self, info); })
                                                     : nullptr);
    };
    onPlaygroundRequest = [self] {
        if (!self) return;
        // Written into the manager's own property: without the hook the request uses whatever
        // vehicle is already stored there, from the scene or from an earlier request.
        if (garageSelectedVehicle) self->playgroundProperty.playerVehicle = garageSelectedVehicle();
        auto starter = modes.playground;
        self->LaunchMode("OfflineGamePlaygroundModule", starter ? std::function<bool(Engine::Entity&)>(
            [self, starter](Engine::Entity& e) { return self && starter(e, *self, self->playgroundProperty); })
                                                                : nullptr);
    };
    onRaceGameRequest = [self] {
        if (!self) return;
        auto starter = modes.race;
        self->LaunchMode("RaceModule", starter ? std::function<bool(Engine::Entity&)>(
            [self, starter](Engine::Entity& e) { return self && starter(e, *self); })
                                               : nullptr);
    };
}

void OfflineGameManager::OnArmyTraningRequest() {
    auto starter = modes.armyTraining;
    Engine::Ref<OfflineGameManager> self(this);
    LaunchMode("OfflineArmyTraningManager", starter ? std::function<bool(Engine::Entity&)>(
        [self, starter](Engine::Entity& e) { return self && starter(e, *self); })
                                                    : nullptr);
}

}  // namespace Halvorn::Core
