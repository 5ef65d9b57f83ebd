// The endless team battle: two teams of bots on a map, each refilled as soon as one of its bots falls, the
// player on one side with a vehicle picked in the battle screen after every death, a 900 s clock with an end
// panel, and one result and reward for every life of the player's vehicle.
#pragma once

#include "battles/IGameModule.h"
#include "battles/manager/OfflineGameProperty.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "foundation/state/TeamManager.h"
#include "foundation/stores/InfiniteBattleResult.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Entity;
class Transform;
}  // namespace Engine

namespace Halvorn::Core {

class BaseInitSystem;
class BattleMainUIModule;
class BotLogic;
class MapData;
class RespawnPointModule;
class TankInitSystem;
class VehicleInfo;

class OfflineGameInfiniteModeModule : public Engine::Component, public IGameModule {
public:
    static constexpr float kBattleTime = 900.0f;
    // A bot that replaces a fallen one waits this long at its point.
    static constexpr float kBotSpawnWait = 0.5f;
    static constexpr float kRespawnCountDown = 5.0f;
    // What the abandon button deals the player's own vehicle.
    static constexpr int kAbandonDamage = 32767;
    static constexpr int kBotAmmoSlots = 8;
    static constexpr int kBotAmmo = 999;
    // A bot that has found no free spawn point for this long, or that was placed and has not loaded for this
    // long while nothing else is loading, gives its place back; the next refill asks again.
    static constexpr float kBotSpawnPatience = 60.0f;
    static constexpr float kBotLoadPatience = 60.0f;
    static constexpr const char* kAnalyticsLevel = "InfiniteMode";

    std::shared_ptr<BotLogic> thinkLogic;
    Engine::Ref<RespawnPointModule> respawnPointModule;
    // Bots of each team requested and not yet destroyed.
    int teamACount = 0;
    int teamBCount = 0;
    // Vehicles each side destroyed.
    int teamAScore = 0;
    int teamBScore = 0;
    // Artillery bots that have loaded and are not destroyed.
    int teamASPGCount = 0;
    int teamBSPGCount = 0;
    float battleTime = kBattleTime;
    // The player's current vehicle.
    Engine::Ref<BaseInitSystem> playerVehicle;
    OfflineGameProperty gameProperty;
    // What bots of this battle may drive.
    std::vector<std::shared_ptr<VehicleInfo>> botVehicleList;
    // What the picker offers, cheapest network repair first.
    std::vector<std::shared_ptr<VehicleInfo>> pickerVehicleList;

    // One life of the player's vehicle.
    struct Life {
        InfiniteBattleResult result;
        double startTime = 0.0;
        bool died = false;
        // Its result has been counted (by the death or by the removal).
        bool ended = false;
    };
    std::shared_ptr<Life> currentLife;

    // A bot asked for by a refill, from the request until it is destroyed or gives its place back.
    struct BotSlot {
        TeamManager::Team team = TeamManager::Team::none;
        std::string vehicleName;
        Engine::Ref<TankInitSystem> vehicle;
        double since = 0.0;
        bool placed = false;
        bool loaded = false;
        bool artillery = false;
    };
    std::vector<std::shared_ptr<BotSlot>> botSlots;

    // Starts the battle with the description; false, logged, when the description names a map the catalogue
    // does not know (nothing is changed then).
    bool Init(const OfflineGameProperty& property);

    void ExitBattle() override;
    bool isMultiplayer() override { return false; }

    // The steps of the battle, public for the tests.
    void OnMapLoaded();
    void RefillTeams();
    // A vehicle for a new bot: any of the list, but no artillery while one artillery bot is in the battle;
    // null when there is nothing to draw.
    std::shared_ptr<VehicleInfo> DrawBotVehicle() const;
    // The picker's choice: the player's vehicle at a free point of the player's side.
    void SpawnPlayerVehicle(std::shared_ptr<VehicleInfo> vehicle, std::vector<int> bulletCounts);
    // The abandon button: the player's live vehicle is destroyed.
    void AbandonVehicle();
    // The end panel's answer: true goes on without a limit, false leaves.
    void OnMatchEnd(bool goOn);
    bool isLeaving() const { return leaving_; }

    void OnDestroy() override;

private:
    Engine::Routine LoadMap(std::shared_ptr<MapData> map);
    static Engine::Routine ReturnToGarage(Engine::Ref<OfflineGameInfiniteModeModule> self, std::shared_ptr<MapData> map);
    Engine::Routine EndCounter();
    void OnGarageLoaded();
    void RefillTeam(TeamManager::Team team, int number, int& count);
    void RequestBot(TeamManager::Team team, const std::shared_ptr<VehicleInfo>& vehicle,
                    const std::vector<Engine::Ref<Engine::Entity>>& points);
    void CreateBot(const std::shared_ptr<BotSlot>& slot, Engine::Transform& point);
    void CreatePlayerGroundVehicle(const std::shared_ptr<Life>& life, const std::shared_ptr<VehicleInfo>& vehicle,
                                   const std::vector<int>& bulletCounts, Engine::Transform& point);
    void EndLife(const std::shared_ptr<Life>& life, bool death);
    void OnVehicleDestroyed(BaseInitSystem* vehicle);
    void OnPlayerVehicleDestroyed();
    // Drops the bots that will never come: those whose request gave up and those that were placed and
    // never loaded.
    void DropLostBots();
    void GiveBackSlot(const std::shared_ptr<BotSlot>& slot, const std::string& why);
    void Subscribe();
    void Unsubscribe();
    void StopScreenRoutines();
    int& CountOf(TeamManager::Team team);
    int& ArtilleryCountOf(TeamManager::Team team);
    static std::vector<Engine::Ref<Engine::Entity>> SpawnPoints(TeamManager::Team team);

    Engine::EventToken destroyedToken_ = 0;
    Engine::EventToken playerDestroyedToken_ = 0;
    bool subscribed_ = false;
    bool leaving_ = false;
    bool mapLoaded_ = false;
    Engine::RoutineHandle endCounter_;
    std::vector<Engine::RoutineHandle> screenRoutines_;
};

// Puts the endless battle into the offline game manager's mode entry.
void RegisterOfflineModes();

}  // namespace Halvorn::Core
