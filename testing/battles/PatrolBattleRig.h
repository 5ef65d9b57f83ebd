// Test helper: a headless battle of patrol bots on the sample battle map. The map, its navigation mesh and the
// asset queue come from the bot battle rig; patrol points are put across the middle of the map, and two teams
// of sample vehicles are assembled at the team start points, each bot with its own copy of the endless
// battle's bot logic asset.
#pragma once

#include "engine/core/Object.h"
#include "foundation/state/TeamManager.h"
#include "testing/vehicles/BotBattleRig.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {
class SimpleBotLogic;
class TankInitSystem;
}  // namespace Halvorn::Core

namespace Halvorn::Core::PatrolBattleTest {

// Catalogue names of the sample vehicles, taken in turn: a medium tank, a heavy tank, a tank destroyer and a
// light tank, so both stances play.
inline const char* const kVehicles[] = {"T-34-85", "IS-2", "SU-100", "T-26"};

class PatrolBattle {
public:
    BotBattle::Battle battle;
    // The bot logic asset every bot gets a copy of.
    std::shared_ptr<SimpleBotLogic> logicAsset;
    // Shots and kills by the team of the gun.
    int shotsRed = 0;
    int shotsBlue = 0;
    int killsRed = 0;
    int killsBlue = 0;

    ~PatrolBattle();

    // The battle rig's map and queue, the game's built-in resources, the logic asset and `points` patrol points
    // between the two sides. False, with a log line, when something is missing.
    bool Open(int seed, int points = 5);
    // perTeam vehicles a side at the start points. False when not every vehicle was assembled.
    bool Spawn(int perTeam);
    // Steps fixed frames until both sides have a kill, one side has lost every vehicle, or maxSeconds of game
    // time passed; the seconds stepped.
    float RunUntilDecided(float maxSeconds);
    // Vehicles of the team still alive.
    int Alive(TeamManager::Team team) const;

private:
    void SpawnOne(const char* name, TeamManager::Team team, const Engine::Vector3& at, const Engine::Vector3& facing);
    std::size_t assembled_ = 0;
    std::vector<Engine::Ref<TankInitSystem>> live_;
    std::string previousResources_;
};

}  // namespace Halvorn::Core::PatrolBattleTest
