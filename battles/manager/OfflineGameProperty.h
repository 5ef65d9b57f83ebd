// The descriptions the mode menus hand to the offline game manager: an endless team battle, a historical
// battle and the training ground. The endless battle's description is also stored as a preset, so its field
// names and order are a file format.
#pragma once

#include "engine/serial/Reflect.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/state/TeamManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

class BotLogic;
class HistoricalMatchingData;
class MapData;

enum class GameModeEnum : int { InfiniteMode = 0 };

struct OfflineGameProperty {
    // The most bots a team may ask for: more would only bury the map in vehicles.
    static constexpr int kMaxTeamNumber = 15;

    std::string mapName = "Desert";
    // Bots of team A (red); the player comes on top of them.
    int TeamANumber = 1;
    // Bots of team B (blue).
    int TeamBNumber = 1;
    TeamManager::Team playerTeam = TeamManager::Team::red;
    GameModeEnum gameModeEnum = GameModeEnum::InfiniteMode;
    GameYearEnum gameYearEnum = GameYearEnum::WW2Early;
    HALVORN_REFLECT(OfflineGameProperty, mapName, TeamANumber, TeamBNumber, playerTeam, gameModeEnum, gameYearEnum)

    // The description as a battle may use it: team sizes held to 0..kMaxTeamNumber, a side or era that is no
    // value of its kind replaced by the default; every change is logged. Presets are files a player can edit.
    OfflineGameProperty Checked() const;
};

struct OfflineHistoricalBattleInfo {
    TeamManager::Team playerTeam = TeamManager::Team::red;
    std::shared_ptr<MapData> mapSelected;
    // The player's vehicle.
    std::string vehicleSelected;
    std::shared_ptr<HistoricalMatchingData> matchingTemplate;
};

// What the training ground is set up with.
struct OfflineGamePlaygroundProperty {
    std::shared_ptr<BotLogic> thinkLogic;
    // Vehicle names of the bots.
    std::vector<std::string> bots;
    // The player's vehicle; each request takes the garage's current one.
    std::string playerVehicle;
    HALVORN_REFLECT(OfflineGamePlaygroundProperty, thinkLogic, bots, playerVehicle)
};

}  // namespace Halvorn::Core
