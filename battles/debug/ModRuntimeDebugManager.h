// The mod author's vehicle test scene: brings up the game's service set from the add-on bundle beside the
// game's data folder, then spawns the vehicle under test as the player's vehicle and any number of bots at
// given points, so a new vehicle can be driven and shot at without the game's menus.
#pragma once

#include "battles/IGameModule.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "vehicles/bots/BotLogic.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AssetBundle;
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class TankInitSystem;

class ModRuntimeDebugManager : public Engine::Component, public IGameModule {
public:
    // One bot of the test scene.
    struct TestBots {
        std::string botVehicle;
        // The bot's strategy; each bot gets its own copy.
        std::shared_ptr<BotLogic> botLogic;
        Engine::Ref<Engine::Entity> startPoint;
        HALVORN_REFLECT(TestBots, botVehicle, botLogic, startPoint)
    };

    // Catalogue name of the vehicle to drive.
    std::string vehicleToTest;
    std::vector<TestBots> testBots;
    HALVORN_REFLECT(ModRuntimeDebugManager, vehicleToTest, testBots)

    // Rounds given to each of the five ammunition slots of every spawned vehicle.
    static constexpr int kTestAmmo = 999;
    static constexpr int kAmmoSlots = 5;

    // The add-on bundle with the service set: "<data folder>/../extra/runtimesupport.addon".
    static std::string AddOnPath();

    // What was spawned (for the scene's own tools and the tests).
    Engine::Ref<TankInitSystem> playerVehicle;
    std::vector<Engine::Ref<TankInitSystem>> botVehicles;
    // The service set made from the add-on bundle.
    Engine::Ref<Engine::Entity> services;

    // Loads the add-on and waits for the asset loader to be ready.
    void Start() override;
    void OnDestroy() override;

    // Once the asset loader is ready: a fresh offline battle state, the object pool, the player's vehicle, the
    // cursor lock and the bots.
    void SpawnVehicles();

    // The test scene is never registered with a battle screen: there is no battle to leave.
    void ExitBattle() override;
    bool isMultiplayer() override { return false; }

private:
    Engine::Routine LoadServices();
    void ChooseLanguage();
    void Unsubscribe();
    std::shared_ptr<Engine::AssetBundle> addOn;
    Engine::EventToken initializedToken{};
    bool subscribed = false;
};

}  // namespace Halvorn::Core
