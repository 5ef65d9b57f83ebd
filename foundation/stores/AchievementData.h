// The progress store's record and the small records inside it: wallet, experience and research per vehicle,
// equipment, camouflage and decal choices, endless-battle results, daily-reward and bonus-vehicle records,
// player-made line-ups and the two follow flags. Field order is the key order of the stored text.
#pragma once

#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"
#include "foundation/stores/EquipmentName.h"
#include "foundation/stores/InfiniteBattleResult.h"
#include "foundation/stores/RewardStorage.h"

#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace Halvorn::Core {

// The stored value for "no camouflage" and for "not mounted on any vehicle".
inline constexpr const char* kUndefinedName = "undefined";

// The camouflage chosen per season for one vehicle, by catalogue entry name.
struct VehicleCamoData {
    std::string vehicleName;
    std::string springCamo = kUndefinedName;
    std::string summerCamo = kUndefinedName;
    std::string winterCamo = kUndefinedName;
    HALVORN_REFLECT(VehicleCamoData, vehicleName, springCamo, summerCamo, winterCamo)
};

// One owned piece of equipment.
struct EquipmentStorageData {
    std::string equipmentName;
    std::string mountedVehicleName = kUndefinedName;
    HALVORN_REFLECT(EquipmentStorageData, equipmentName, mountedVehicleName)

    // Whether this piece is the catalogue item of that buffName (SameEquipmentName).
    bool IsEquipment(std::string_view buffName) const { return SameEquipmentName(equipmentName, buffName); }
};

struct VehicleExp {
    std::string vehicleName;
    int exp = 0;
    HALVORN_REFLECT(VehicleExp, vehicleName, exp)
};

// Vehicles unlocked as bonuses (daily reward and the like).
struct BounsVehicle {
    std::vector<std::string> unlockVehicles;
    HALVORN_REFLECT(BounsVehicle, unlockVehicles)
};

// A player-made line-up as three JSON texts: the line-up itself and its team A and team B templates.
struct HistoricalMatchingStruct {
    std::string data;
    std::string teamAData;
    std::string teamBData;
    HALVORN_REFLECT(HistoricalMatchingStruct, data, teamAData, teamBData)
};

// The decals placed on one vehicle.
struct VehicleDecalPlacementData {
    struct DecalData {
        int slotID = 0;
        // The decal set's name.
        std::string atlasName;
        // The texture's index in that set.
        int texID = 0;
        Engine::Vector3 localDir{0.0f, 0.0f, 0.0f};
        Engine::Vector3 localPos{0.0f, 0.0f, 0.0f};
        Engine::Vector3 scale{1.0f, 1.0f, 1.0f};
        float selfRot = 0.0f;
        HALVORN_REFLECT(DecalData, slotID, atlasName, texID, localDir, localPos, scale, selfRot)
    };
    std::string vehicleName;
    std::vector<DecalData> vehicleDecals;
    HALVORN_REFLECT(VehicleDecalPlacementData, vehicleName, vehicleDecals)
};

// The lists whose entries callers keep while the store appends to them (a camouflage or decal entry handed
// out, a mounted piece of equipment) are std::list, so an entry never moves once made.
struct AchievementData {
    // The build's identifier, filled once when empty after loading.
    std::string guid;
    // The game version of that moment; never changed afterwards.
    std::string version;
    // The first-run equipment gift has been given.
    bool sentDefaultEquipment = false;
    int coin = 50000;
    int gold = 0;
    std::list<VehicleCamoData> camoDataList;
    std::vector<InfiniteBattleResult> infiniteBattleResultList;
    std::list<EquipmentStorageData> equipmentStorageDataList;
    std::vector<VehicleExp> vehicleExpList;
    std::vector<std::string> researchedVehicleList;
    BounsVehicle bounsVehicleData;
    RewardStorage rewardStorage;
    std::vector<HistoricalMatchingStruct> customizeHistoricalMatchDataList;
    std::list<VehicleDecalPlacementData> vehicleDecalPlacementDataList;
    bool isCommunityFollower = false;
    bool isMPFollower = false;

    HALVORN_REFLECT(AchievementData, guid, version, sentDefaultEquipment, coin, gold, camoDataList,
                    infiniteBattleResultList, equipmentStorageDataList, vehicleExpList, researchedVehicleList,
                    bounsVehicleData, rewardStorage, customizeHistoricalMatchDataList, vehicleDecalPlacementDataList,
                    isCommunityFollower, isMPFollower)
};

}  // namespace Halvorn::Core
