// Test helper: the services an offline battle mode talks to (vehicle, map and equipment catalogues, the two
// stores), started in a temporary game folder and kept across scene loads, plus small built-in maps made of
// tagged spawn points and an asset queue that finds no bundles, so a mode can go from its request to its map and back to the garage headless.
#pragma once

#include "engine/core/Math.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "tests/support/TestSupport.h"
#include "vehicles/buffs/BuffData.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {
class AchievementManager;
class CommonDataManager;
class EquipmentBuffManager;
class MapDataManager;
class VehicleInfoManager;
}  // namespace Halvorn::Core

namespace Halvorn::Core::BattleTest {

// A catalogue entry of a ground vehicle.
std::shared_ptr<VehicleInfo> Vehicle(const std::string& name, GameYearEnum year, int rank = 1, bool artillery = false);
std::shared_ptr<EquipmentBuffData> Item(const std::string& name, BuffRarity rarity);

struct MapPoints {
    std::vector<Engine::Vector3> teamA;
    std::vector<Engine::Vector3> teamB;
    // Vehicles parked there for good (not assembled; a box of a hull each).
    std::vector<Engine::Vector3> parked;
};

class Services {
public:
    TestSupport::TempDir dir;
    VehicleInfoManager* vehicles = nullptr;
    MapDataManager* maps = nullptr;
    EquipmentBuffManager* equipment = nullptr;
    AchievementManager* store = nullptr;
    CommonDataManager* settings = nullptr;

    // A fresh world with the services made, not yet started: fill their lists, then Start.
    Services();
    ~Services();
    // Lets the services start (one frame) and the progress store settle its first-run gift.
    void Start();

    // A built-in map of that name whose scene holds a flat ground and the given start points (tagged as the
    // modes look for them), listed in the map catalogue; "garage" gets an empty scene.
    void AddMap(const std::string& name, const MapPoints& points);
    // Steps frames of 1/60 s for that much game time.
    static void Run(float seconds);
};

}  // namespace Halvorn::Core::BattleTest
