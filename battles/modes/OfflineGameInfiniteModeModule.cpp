// The endless team battle.
#include "battles/modes/OfflineGameInfiniteModeModule.h"

#include "battles/buildings/ClientBuildingManagerModule.h"
#include "battles/manager/OfflineGameManager.h"
#include "battles/respawn/RespawnPointModule.h"
#include "battles/results/BattleRewardData.h"
#include "battles/results/BattleRewardManager.h"
#include "battles/ui/BattleMainUIModule.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ReflectCopy.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Button.h"
#include "foundation/ads/ADUtility.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/stores/AchievementManager.h"
#include "foundation/stores/CommonDataManager.h"
#include "foundation/touch/MouseLockModule.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/buffs/EquipmentBuffManager.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/player/PlayerState.h"
#include "vehicles/player/PlayerStateParameter.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Halvorn::Core {

using Engine::Debug;

namespace {

// Runs an endless battle from the map load to the return to the garage. Init sets the shared game
// state and starts LoadMap; OnMapLoaded then builds the screen, the vehicle lists and the event
// subscriptions and fills both teams. A destroyed vehicle comes back through OnVehicleDestroyed,
// which scores it and lets RefillTeams request replacements, one BotSlot per bot. Each player
// vehicle has a Life record that EndLife closes once. ExitBattle sets leaving_, which stops
// further spawning while the garage loads. Callbacks hold a Ref to the mode because they can fire
// after it is gone.
const char* TeamName(TeamManager::Team team) {
    switch (team) {
        case TeamManager::Team::red: return "red";
        case TeamManager::Team::blue: return "blue";
        case TeamManager::Team::none: return "none";
    }
    // Reached by a number outside the enum, which the switch lets through.
    return "none";
}

const char* EraName(GameYearEnum era) {
    // Indexed by the enum's number, so the order must follow GameYearEnum: 1 gives WW2Early, 4
    // gives ColdWar. Other numbers give "?".
    static const char* const names[] = {"WW1", "WW2Early", "WW2Middle", "WW2Late", "ColdWar", "ModernWar", "FutureWar"};
    const int i = static_cast<int>(era);
    return i >= 0 && i < 7 ? names[i] : "?";
}

// The local date and time, as the records screen shows a life's start.
std::string LocalDateText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The pattern takes 19 characters and a terminator for a four-digit year.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Fetched anew at each use and may be null: the screen belongs to the map and can be gone while
// the mode still lives.
BattleMainUIModule* Screen() { return BattleMainUIModule::instance.get(); }

}  // namespace

void RegisterOfflineModes() {
    OfflineGameManager::modes.infinite = [](Engine::Entity& entity, OfflineGameManager& manager,
                                            const OfflineGameProperty& property) {
        auto* mode = entity.AddComponent<OfflineGameInfiniteModeModule>();
        // Taken over now because the manager goes with the garage scene, while bots are cloned
        // from this logic throughout the battle.
        mode->thinkLogic = manager.infiniteModeBotLogic;
        return mode->Init(property);
    };
}

// ---- Start ---------------------------------------------------------------------------------------------

bool OfflineGameInfiniteModeModule::Init(const OfflineGameProperty& property) {
    // The manager's callback has checked the description already; here it holds for other callers
    // too, and a second pass changes nothing.
    const OfflineGameProperty checked = property.Checked();
    std::shared_ptr<MapData> map =
        MapDataManager::Instance ? MapDataManager::Instance->GetMapData(checked.mapName) : nullptr;
    Debug::Log("OfflineGameInfiniteModeModule: map " + checked.mapName);
    // Decided before shared state is touched, so a refusal leaves nothing to undo beyond the
    // entity, which LaunchMode removes.
    if (!map) {
        Debug::LogError("OfflineGameInfiniteModeModule: the map \"" + checked.mapName +
                        "\" is not in the map catalogue; the battle is not started");
        return false;
    }
    gameProperty = checked;
    GameDataManager::OfflineMode = true;
    GameEventManager::ResetActions();
    GameDataManager::showEnemyTag = false;
    GameDataManager::OfflinePlayerTeam = gameProperty.playerTeam;
    respawnPointModule = entity()->AddComponent<RespawnPointModule>();
    // Stays false until a player vehicle has loaded; the listener in CreatePlayerGroundVehicle
    // then turns it on.
    respawnPointModule->isDelaySpawn = false;
    respawnPointModule->Initialized();
    StartRoutine(LoadMap(map));
    // Says only that the load was begun. A map that fails later is handled at the end of LoadMap.
    return true;
}

// The map is taken by value because the coroutine goes on after Init has returned and its local
// pointer is gone.
Engine::Routine OfflineGameInfiniteModeModule::LoadMap(std::shared_ptr<MapData> map) {
    Engine::Ref<OfflineGameInfiniteModeModule> self(this);
    auto loaded = [self] {
        if (self) self->OnMapLoaded();
    };
    co_await AssetBundleManager::RequestScene(map, nullptr, loaded);
    // The await ends on success and on failure alike; only the callback, through OnMapLoaded, sets
    // the flag. Destroying the entity also empties the manager's runningMode, so another battle
    // can be requested.
    if (!mapLoaded_) {
        Debug::LogError("OfflineGameInfiniteModeModule: the map \"" + map->mapName +
                        "\" could not be loaded; the battle is given up");
        Engine::Destroy(entity());
    }
}

void OfflineGameInfiniteModeModule::OnMapLoaded() {
    mapLoaded_ = true;
    if (!PoolManager::Instance) PoolManager::Initialize();
    Engine::Entity::Create("ClientBuildingManagerModule")->AddComponent<ClientBuildingManagerModule>();
    BattleMainUIModule* ui = BattleMainUIModule::Init(this);
    Engine::Ref<OfflineGameInfiniteModeModule> self(this);
    if (ui) {
        // Has to come before EndCounter starts: that routine ends the match as soon as it reads a
        // time left of zero or less.
        ui->skirmishMode.Initialize(battleTime);
        if (Engine::Button* abandon = ui->skirmishMode.skirmishUI.AbandonVehicle.get())
            abandon->onClick.Add([self] {
                if (self) self->AbandonVehicle();
            });
        if (ui->onToggleSelectVehicleUIObject) ui->onToggleSelectVehicleUIObject(true);
    }
    endCounter_ = StartRoutine(EndCounter());

    pickerVehicleList.clear();
    botVehicleList.clear();
    if (VehicleInfoManager* catalogue = VehicleInfoManager::Instance) {
        pickerVehicleList = catalogue->GetVehicleList(gameProperty.gameYearEnum, false);
        // Cheapest repair first; the stable sort keeps the catalogue's order among vehicles of
        // equal cost.
        std::stable_sort(pickerVehicleList.begin(), pickerVehicleList.end(), [](const auto& a, const auto& b) {
            return a->GetRepairCost(true) < b->GetRepairCost(true);
        });
        botVehicleList = catalogue->GetVehicleList(gameProperty.gameYearEnum, true);
    }
    if (CommonDataManager::Instance) {
        // Names on this list are kept from the bots only; the player's picker still offers them.
        const std::vector<std::string>& blocked = CommonDataManager::Instance->GetBPVehicleList();
        std::erase_if(botVehicleList, [&blocked](const std::shared_ptr<VehicleInfo>& v) {
            return std::find(blocked.begin(), blocked.end(), v->vehicleName) != blocked.end();
        });
    }

    // Comes before the first refill, so that the loss of even the earliest bot is scored and its
    // place filled.
    Subscribe();

    if (ui) {
        if (ui->onUpdateVehicleList) ui->onUpdateVehicleList(pickerVehicleList);
        Engine::Ref<BattleMainUIModule> screen(ui);
        ui->onVehicleSelected = [self, screen](std::shared_ptr<VehicleInfo> vehicle, std::vector<int> counts) {
            if (!self) return;
            self->SpawnPlayerVehicle(std::move(vehicle), std::move(counts));
            if (screen && screen->onToggleSelectVehicleUIObject) screen->onToggleSelectVehicleUIObject(false);
        };
    }
    // Draws from botVehicleList, so it has to follow the filtering above.
    RefillTeams();
    // The handle is kept so that ExitBattle can stop the routine before the screen is gone.
    if (ui) screenRoutines_.push_back(StartRoutine(ui->DoPending(false)));
}

// ---- Bots ----------------------------------------------------------------------------------------------

int& OfflineGameInfiniteModeModule::CountOf(TeamManager::Team team) {
    // Whatever is not red counts as blue. SpawnPoints and OnVehicleDestroyed split the teams the
    // same way, so a place is given back to the team it was taken from.
    return team == TeamManager::Team::red ? teamACount : teamBCount;
}

int& OfflineGameInfiniteModeModule::ArtilleryCountOf(TeamManager::Team team) {
    return team == TeamManager::Team::red ? teamASPGCount : teamBSPGCount;
}

std::vector<Engine::Ref<Engine::Entity>> OfflineGameInfiniteModeModule::SpawnPoints(TeamManager::Team team) {
    const char* tag = team == TeamManager::Team::red ? "TeamAStartPoint" : "TeamBStartPoint";
    std::vector<Engine::Ref<Engine::Entity>> points;
    // Searched again on each call; an empty result is handled by the caller.
    for (Engine::Entity* e : Engine::Entity::FindAllWithTag(tag)) points.emplace_back(e);
    return points;
}

void OfflineGameInfiniteModeModule::RefillTeams() {
    if (leaving_) return;
    // Comes first because each lost bot lowers its team's count, and the two refills below work
    // from those counts.
    DropLostBots();
    RefillTeam(TeamManager::Team::red, gameProperty.TeamANumber, teamACount);
    RefillTeam(TeamManager::Team::blue, gameProperty.TeamBNumber, teamBCount);
}

void OfflineGameInfiniteModeModule::RefillTeam(TeamManager::Team team, int number, int& count) {
    // The count includes bots that still wait for a spawn point or are loading. With 5 wanted and
    // 3 counted, 2 are requested; with 5 counted, none.
    const int missing = number - count;
    if (missing <= 0) return;
    const std::vector<Engine::Ref<Engine::Entity>> points = SpawnPoints(team);
    if (points.empty()) {
        Debug::LogWarning(std::string("OfflineGameInfiniteModeModule: the map has no ") +
                          (team == TeamManager::Team::red ? "TeamAStartPoint" : "TeamBStartPoint") + " for the " +
                          TeamName(team) + " bots; asked again at the next refill");
        // The count is left as it was, so the next refill sees the same shortage and tries again.
        return;
    }
    for (int i = 0; i < missing; ++i) {
        std::shared_ptr<VehicleInfo> vehicle = DrawBotVehicle();
        if (!vehicle) {
            Debug::LogWarning(std::string("OfflineGameInfiniteModeModule: no vehicle of ") +
                              EraName(gameProperty.gameYearEnum) + " for a " + TeamName(team) +
                              " bot (none for bots, or only artillery while an artillery bot is in the battle); "
                              "asked again at the next refill");
            return;
        }
        RequestBot(team, vehicle, points);
        // Counted when requested, not when placed. Otherwise a vehicle destroyed in the meantime
        // would trigger a refill that asks for the same bots again.
        ++count;
    }
}

std::shared_ptr<VehicleInfo> OfflineGameInfiniteModeModule::DrawBotVehicle() const {
    // One sum over both teams: a loaded artillery bot on either side takes artillery out of the
    // draw for both.
    const bool artilleryInBattle = teamASPGCount + teamBSPGCount > 0;
    std::vector<std::shared_ptr<VehicleInfo>> pool;
    for (const auto& v : botVehicleList)
        if (v && (!artilleryInBattle || !v->isArtillery)) pool.push_back(v);
    if (pool.empty()) return nullptr;
    return pool[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(pool.size())))];
}

void OfflineGameInfiniteModeModule::RequestBot(TeamManager::Team team, const std::shared_ptr<VehicleInfo>& vehicle,
                                               const std::vector<Engine::Ref<Engine::Entity>>& points) {
    // Shared between botSlots and the callbacks below. The pointer is the bot's identity, so two
    // bots with the same vehicle and team stay distinct.
    auto slot = std::make_shared<BotSlot>();
    slot->team = team;
    slot->vehicleName = vehicle->vehicleName;
    slot->since = Engine::Time::timeAsDouble();
    botSlots.push_back(slot);
    if (!respawnPointModule) return;
    Engine::Ref<OfflineGameInfiniteModeModule> self(this);
    RespawnPointModule::SpawnInfo info;
    info.PotentialSpawnTrans = points;
    info.OnSpawnTransAllocate = [self, slot](Engine::Transform& point) {
        if (self && !self->leaving_) self->CreateBot(slot, point);
    };
    info.waitTime = kBotSpawnWait;
    info.isRandom = true;
    // Without this limit a bot that finds no free point would keep its place in the count and the
    // team would stay short. Giving up returns the place.
    info.giveUpAfter = kBotSpawnPatience;
    info.OnSpawnGiveUp = [self, slot] {
        if (self) self->GiveBackSlot(slot, "found no free spawn point for " + std::to_string(static_cast<int>(kBotSpawnPatience)) + " s");
    };
    respawnPointModule->RequestTrans(std::move(info));
}

void OfflineGameInfiniteModeModule::CreateBot(const std::shared_ptr<BotSlot>& slot, Engine::Transform& point) {
    Engine::Entity* e = Engine::Entity::Create("Vehicle");
    auto* vehicle = e->AddComponent<TankInitSystem>();
    vehicle->VehicleName = slot->vehicleName;
    vehicle->_InstanceNetType = InstanceNetType::GameNetworkBotOffline;
    vehicle->ownerTeam = slot->team;
    vehicle->BulletCountList = std::vector<int>(kBotAmmoSlots, kBotAmmo);
    vehicle->thinkLogic = thinkLogic ? thinkLogic->Clone() : nullptr;
    vehicle->isForceDispersion = true;
    vehicle->hasGodMod = false;
    slot->vehicle = vehicle;
    // From here DropLostBots watches the slot, and its loading time is measured from this moment
    // instead of from the request.
    slot->placed = true;
    slot->since = Engine::Time::timeAsDouble();

    Engine::Ref<OfflineGameInfiniteModeModule> self(this);
    Engine::Ref<TankInitSystem> ref(vehicle);
    // Whether the vehicle is artillery is read from its loaded data, so the artillery count rises
    // here and not when the vehicle is drawn.
    vehicle->onVehicleLoaded.Add([self, slot, ref] {
        slot->loaded = true;
        if (!self || !ref || !ref->vehicleTextData) return;
        if (ref->PSParameter().vehicleType != VehicleType::SPG) return;
        slot->artillery = true;
        ++self->ArtilleryCountOf(slot->team);
    });
    vehicle->onVehicleDestroyed.Add([self, slot] {
        // The flag is set only for a bot that was counted as artillery, and clearing it keeps a
        // repeated event from lowering the count twice.
        if (!self || !slot->artillery) return;
        slot->artillery = false;
        --self->ArtilleryCountOf(slot->team);
    });
    // Starts the assembly, so the name, team, ammunition and both listeners are set before it.
    vehicle->InitTankInitSystem();
    vehicle->transform().SetPosition(point.position());
    vehicle->transform().SetEulerAngles(point.eulerAngles());
}

void OfflineGameInfiniteModeModule::GiveBackSlot(const std::shared_ptr<BotSlot>& slot, const std::string& why) {
    auto it = std::find(botSlots.begin(), botSlots.end(), slot);
    // A slot no longer in the list was given back already or its vehicle was destroyed; lowering
    // the count again would bring in one bot too many.
    if (it == botSlots.end()) return;
    botSlots.erase(it);
    --CountOf(slot->team);
    Debug::LogWarning("OfflineGameInfiniteModeModule: a " + std::string(TeamName(slot->team)) + " bot (" +
                      slot->vehicleName + ") " + why + "; its place is filled at the next refill");
}

void OfflineGameInfiniteModeModule::DropLostBots() {
    const double now = Engine::Time::timeAsDouble();
    // While asset tasks are queued a slow bot may only be waiting its turn, so the time limit is
    // not applied.
    const bool loading = !AssetBundleManager::assetTaskQueue.empty();
    // Iterates over a copy, because GiveBackSlot erases from botSlots.
    const std::vector<std::shared_ptr<BotSlot>> slots = botSlots;
    for (const auto& slot : slots) {
        // Unplaced slots end through the give-up of their spawn request, and loaded ones through
        // OnVehicleDestroyed.
        if (!slot->placed || slot->loaded) continue;
        if (!slot->vehicle) {
            GiveBackSlot(slot, "went before it was assembled");
            continue;
        }
        // A bot just past its placing is left alone; once kBotLoadPatience seconds have gone by
        // with nothing queued, it is removed.
        if (loading || now - slot->since < kBotLoadPatience) continue;
        Engine::Destroy(slot->vehicle->entity());
        GiveBackSlot(slot, "did not load");
        // A vehicle whose bundles fail would fail again; the battle goes on without it.
        const std::size_t before = botVehicleList.size();
        // Erases by name, so neither team draws the vehicle again. A second bot of the same
        // vehicle finds nothing left to erase, and the warning is not repeated.
        std::erase_if(botVehicleList, [&slot](const std::shared_ptr<VehicleInfo>& v) {
            return v && v->vehicleName == slot->vehicleName;
        });
        if (botVehicleList.size() != before)
            Debug::LogWarning("OfflineGameInfiniteModeModule: " + slot->vehicleName +
                              " is left out of this battle's bots");
    }
}

void OfflineGameInfiniteModeModule::OnVehicleDestroyed(BaseInitSystem* vehicle) {
    if (!vehicle || leaving_) return;
    // The team counts cover bots only. playerVehicle holds just the latest vehicle, so the net
    // type is tested as well.
    const bool isPlayer = vehicle == playerVehicle.get() || BaseInitSystem::IsLocalPlayer(vehicle->_InstanceNetType);
    if (vehicle->ownerTeam == TeamManager::Team::red) {
        if (!isPlayer) --teamACount;
        // The point goes to the other side, for a player's vehicle as for a bot: a red loss adds
        // one to team B.
        ++teamBScore;
    } else {
        if (!isPlayer) --teamBCount;
        ++teamAScore;
    }
    // The count was lowered above, so the slot must go before RefillTeams. DropLostBots would
    // otherwise find a bot destroyed during loading and lower the count a second time.
    std::erase_if(botSlots, [vehicle](const std::shared_ptr<BotSlot>& s) { return s->vehicle.get() == vehicle; });
    RefillTeams();
    if (BattleMainUIModule* ui = Screen()) ui->skirmishMode.UpdateProgress(teamAScore, teamBScore);
}

// ---- The player's vehicle -----------------------------------------------------------------------------

void OfflineGameInfiniteModeModule::SpawnPlayerVehicle(std::shared_ptr<VehicleInfo> vehicle,
                                                       std::vector<int> bulletCounts) {
    if (!vehicle || leaving_) return;
    if (vehicle->type == VehicleInfo::Type::Aviation) {
        // Aircraft join the battle once they can be flown.
        Debug::LogWarning("OfflineGameInfiniteModeModule: " + vehicle->vehicleName +
                          " is an aircraft; aircraft cannot join the battle yet");
        if (BattleMainUIModule* ui = Screen(); ui && ui->onToggleSelectVehicleUIObject)
            ui->onToggleSelectVehicleUIObject(true);
        return;
    }
    MouseLockModule::Instance()->OnHide();
    // Each vehicle's callbacks keep their own record, so a late event of the previous vehicle
    // cannot write into the new life.
    auto life = std::make_shared<Life>();
    life->result.vehicleName = vehicle->vehicleName;
    life->result.startDate = LocalDateText();
    // Taken at the choice of the vehicle, so usedSeconds includes the wait for a spawn point and
    // the loading.
    life->startTime = Engine::Time::timeAsDouble();
    currentLife = life;
    if (!respawnPointModule) return;
    const TeamManager::Team side =
        gameProperty.playerTeam == TeamManager::Team::red ? TeamManager::Team::red : TeamManager::Team::blue;
    Engine::Ref<OfflineGameInfiniteModeModule> self(this);
    respawnPointModule->RequestTrans(
        SpawnPoints(side),
        [self, life, vehicle, bulletCounts](Engine::Transform& point) {
            if (self && !self->leaving_) self->CreatePlayerGroundVehicle(life, vehicle, bulletCounts, point);
        },
        0.0f, true);
}

void OfflineGameInfiniteModeModule::CreatePlayerGroundVehicle(const std::shared_ptr<Life>& life,
                                                              const std::shared_ptr<VehicleInfo>& info,
                                                              const std::vector<int>& bulletCounts,
                                                              Engine::Transform& point) {
    Engine::Entity* e = Engine::Entity::Create("Vehicle");
    auto* vehicle = e->AddComponent<TankInitSystem>();
    vehicle->VehicleName = info->vehicleName;
    vehicle->_InstanceNetType = InstanceNetType::GameNetWorkOffline;
    vehicle->ownerTeam = gameProperty.playerTeam;
    vehicle->BulletCountList = bulletCounts;
    Engine::AnalyticsService::LevelStart(kAnalyticsLevel);

    Engine::Ref<TankInitSystem> ref(vehicle);
    // The main gun is looked up once the vehicle has loaded. Without one the life still runs and
    // ends, with damage, kills and blocked damage left at zero.
    vehicle->onVehicleLoaded.Add([life, ref] {
        TankFire* gun = ref ? ref->vehicleComponents.mainTankFire() : nullptr;
        if (!gun) return;
        // Hits of shells still in flight after the death belong to a result that is already paid.
        gun->OnDamaged.Add([life](int damage, Engine::Vector3) {
            if (!life->ended) life->result.damage += damage;
        });
        gun->OnDestroyed.Add([life] {
            if (!life->ended) ++life->result.destroyCount;
        });
        gun->OnBlockedDamage.Add([life](int blocked) {
            if (!life->ended) life->result.blockDamage += blocked;
        });
    });
    if (AchievementManager* store = AchievementManager::Instance) {
        if (EquipmentBuffManager* catalogue = EquipmentBuffManager::Instance)
            for (const EquipmentStorageData& item : store->GetEquipmentStorageDataList()) {
                // The store lists equipment for all vehicles; only what is mounted on this one is
                // used.
                if (item.mountedVehicleName != info->vehicleName) continue;
                if (auto data = catalogue->GetEquipmentByName(item.equipmentName)) {
                    // The vehicle's own copy: the assembly folds it into this vehicle only.
                    auto copy = std::make_shared<EquipmentBuffData>();
                    Engine::CopyReflectedFields(*data, *copy);
                    vehicle->equipmentBuffDataList.push_back(copy);
                }
            }
        vehicle->vehicleCamoData = store->GetVehicleCamoData(info->vehicleName);
    }
    Engine::Ref<OfflineGameInfiniteModeModule> self(this);
    vehicle->onVehicleLoaded.Add([self, ref] {
        // The first player vehicle to load switches this on for the rest of the battle; later
        // lives set it to the same value.
        if (self && self->respawnPointModule) self->respawnPointModule->isDelaySpawn = true;
        if (!ref) return;
        ref->ApplyVehicleCamoData();
        if (AchievementManager* store = AchievementManager::Instance)
            ref->ApplyDecal(store->GetVehicleDecalPlacementData(ref->VehicleName));
    });
    vehicle->InitTankInitSystem();
    vehicle->transform().SetPosition(point.position());
    vehicle->transform().SetEulerAngles(point.eulerAngles());

    // AbandonVehicle acts on this reference, so it follows the newest life.
    playerVehicle = vehicle;
    // A death and the removal of the object can both be reported for one vehicle. EndLife takes
    // the first and ignores the second, so a death followed by the cleanup stays a death.
    vehicle->onVehicleDestroyed.Add([self, life] {
        if (self) self->EndLife(life, true);
    });
    vehicle->onGameObjectDestroyed.Add([self, life] {
        if (self) self->EndLife(life, false);
    });
}

void OfflineGameInfiniteModeModule::EndLife(const std::shared_ptr<Life>& life, bool death) {
    if (!life || life->ended) return;
    // Set before the result is stored: the gun's listeners test it, and a second call returns
    // above, so one life is not recorded or rewarded twice.
    life->ended = true;
    life->died = death;
    // Whole seconds, rounded down and not below zero: 75.9 seconds are stored as 75.
    life->result.usedSeconds =
        static_cast<int>(std::floor(std::max(0.0, Engine::Time::timeAsDouble() - life->startTime)));
    if (AchievementManager* store = AchievementManager::Instance) store->AddInfiniteBattleResult(life->result);
    BattleRewardManager::battleRewardQueue.push_back(std::make_shared<BattleRewardData>(life->result));
    // A vehicle that was merely removed, as when the battle is left, is still stored and rewarded
    // but not reported as a completed level.
    if (!death) return;
    Engine::AnalyticsService::LevelComplete(kAnalyticsLevel,
                                            {{"Vehicle", life->result.vehicleName},
                                             {"damage", std::to_string(life->result.damage)},
                                             {"destroyedUnit", std::to_string(life->result.destroyCount)},
                                             {"usedSeconds", std::to_string(life->result.usedSeconds)}});
}

void OfflineGameInfiniteModeModule::OnPlayerVehicleDestroyed() {
    if (leaving_) return;
    if (BattleMainUIModule* ui = Screen()) {
        Engine::Ref<BattleMainUIModule> screen(ui);
        // The routine runs on this component, not on the screen, so its handle is kept for
        // StopScreenRoutines. When the countdown is over, the vehicle choice opens again.
        screenRoutines_.push_back(StartRoutine(ui->ShowDeadCountDown(kRespawnCountDown, [screen] {
            if (screen && screen->onToggleSelectVehicleUIObject) screen->onToggleSelectVehicleUIObject(true);
        })));
    }
    MouseLockModule::Instance()->OnVisible();
}

void OfflineGameInfiniteModeModule::AbandonVehicle() {
    auto* vehicle = dynamic_cast<TankInitSystem*>(playerVehicle.get());
    // The cast gives null for a vehicle that is gone as well as for one of another type.
    if (!vehicle) return;
    // Giving up works through damage, so the vehicle goes the usual way of a death instead of
    // simply being removed.
    if (PlayerState* state = vehicle->entity()->GetComponentInChildren<PlayerState>())
        state->ApplyHitBoxDamage(kAbandonDamage, 0.0f, nullptr, nullptr);
}

// ---- The clock -----------------------------------------------------------------------------------------

Engine::Routine OfflineGameInfiniteModeModule::EndCounter() {
    for (;;) {
        BattleMainUIModule* ui = Screen();
        // Without a screen there is no clock to read, and the loop goes on waiting. The check
        // comes once a second, so the end can show up to about a second late.
        if (ui && ui->skirmishMode.timeLeft() <= 0.0f) break;
        co_await Engine::WaitForSeconds(1.0f);
    }
    MouseLockModule::Instance()->OnVisible();
    Engine::Ref<OfflineGameInfiniteModeModule> self(this);
    Screen()->skirmishMode.ShowEnd([self](bool goOn) {
        if (self) self->OnMatchEnd(goOn);
    });
    // The battle stands still behind the end panel until OnMatchEnd or ExitBattle sets the scale
    // back to 1.
    Engine::Time::SetTimeScale(0.0f);
}

void OfflineGameInfiniteModeModule::OnMatchEnd(bool goOn) {
    ADUtility::PlayVideoAD();
    // Restored for both answers. EndCounter has finished by now and is not started again, so a
    // battle that goes on has no further end by the clock.
    Engine::Time::SetTimeScale(1.0f);
    if (BattleMainUIModule* ui = Screen()) ui->skirmishMode.CloseEnd();
    if (!goOn) ExitBattle();
}

// ---- Leaving -------------------------------------------------------------------------------------------

void OfflineGameInfiniteModeModule::Subscribe() {
    // A second subscription would score each destroyed vehicle twice and overwrite the tokens
    // needed to remove the first.
    if (subscribed_) return;
    Engine::Ref<OfflineGameInfiniteModeModule> self(this);
    destroyedToken_ = GameEventManager::onNewVehicleDestroyed.Add([self](BaseInitSystem* vehicle) {
        if (self) self->OnVehicleDestroyed(vehicle);
    });
    playerDestroyedToken_ = GameEventManager::onPlayerVehicleDestroyed.Add([self] {
        if (self) self->OnPlayerVehicleDestroyed();
    });
    subscribed_ = true;
}

void OfflineGameInfiniteModeModule::Unsubscribe() {
    if (!subscribed_) return;
    GameEventManager::onNewVehicleDestroyed.Remove(destroyedToken_);
    GameEventManager::onPlayerVehicleDestroyed.Remove(playerDestroyedToken_);
    subscribed_ = false;
}

void OfflineGameInfiniteModeModule::StopScreenRoutines() {
    // These routines belong to the mode, so the loss of the screen alone would not end them.
    for (const Engine::RoutineHandle& h : screenRoutines_) StopRoutine(h);
    screenRoutines_.clear();
}

void OfflineGameInfiniteModeModule::ExitBattle() {
    if (leaving_) {
        Debug::Log("OfflineGameInfiniteModeModule: already on the way back to the garage");
        return;
    }
    std::shared_ptr<MapData> garage = MapDataManager::Instance ? MapDataManager::Instance->GetMapData("garage") : nullptr;
    // Looked up before anything is stopped, so that a missing garage leaves the battle as it was.
    if (!garage) {
        Debug::LogError("OfflineGameInfiniteModeModule: the map \"garage\" is not in the map catalogue; the battle goes on");
        return;
    }
    leaving_ = true;
    Unsubscribe();
    // Nothing more is placed: a bot granted a point during the garage load would land in the garage.
    if (respawnPointModule) respawnPointModule->requestTransformQuery.clear();
    // The battle screen goes with the map; what it was running for this mode stops first.
    StopScreenRoutines();
    // Left through the menu while the end panel stood still: the garage must not stand still with it.
    Engine::Time::SetTimeScale(1.0f);
    // OnGarageLoaded destroys the mode's entity while the request is still being awaited. Hosted
    // by the AssetLoader, the routine does not depend on that entity; the mode itself is the host
    // only when there is no loader.
    Engine::Component* host = AssetLoader::Instance ? static_cast<Engine::Component*>(AssetLoader::Instance) : this;
    host->StartRoutine(ReturnToGarage(Engine::Ref<OfflineGameInfiniteModeModule>(this), garage));
}

Engine::Routine OfflineGameInfiniteModeModule::ReturnToGarage(Engine::Ref<OfflineGameInfiniteModeModule> self,
                                                              std::shared_ptr<MapData> map) {
    // Kept outside the mode, because self may already be gone after a successful load and could
    // not be asked.
    auto arrived = std::make_shared<bool>(false);
    auto loaded = [self, arrived] {
        *arrived = true;
        if (self) self->OnGarageLoaded();
    };
    co_await AssetBundleManager::RequestScene(map, nullptr, loaded);
    // With the garage loaded, or the mode gone, there is nothing to take back.
    if (*arrived || !self) co_return;
    // The scene loader was busy or failed (it says why); the battle is still there, so leaving may be tried again.
    Debug::LogWarning("OfflineGameInfiniteModeModule: the garage did not load; leaving can be tried again");
    // Undoes the lock and the unsubscribing of ExitBattle. Otherwise destroyed vehicles would no
    // longer be scored, and a second attempt to leave would be turned away.
    self->leaving_ = false;
    self->Subscribe();
}

void OfflineGameInfiniteModeModule::OnGarageLoaded() {
    // When the battle is left early the counter is still waiting for its next second.
    StopRoutine(endCounter_);
    BattleMainUIModule::RemoveInstance();
    // Nothing refers to the mode once the garage is back; its entity goes, and the next battle may start.
    Engine::Destroy(entity());
}

// Covers the ends that do not pass through ExitBattle, such as the entity being destroyed during
// the battle; after ExitBattle it finds nothing to remove.
void OfflineGameInfiniteModeModule::OnDestroy() { Unsubscribe(); }

}  // namespace Halvorn::Core
