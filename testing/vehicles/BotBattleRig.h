// Test and benchmark helper: a headless bot battle on the sample battle map. The map's scene comes from its
// bundle, the navigation mesh is baked from it, and two teams of sample vehicles are assembled through the
// real asset queue at the team start points, each with a plain battle logic: drive toward the other side's
// start point and keep firing at the nearest enemy.
#pragma once

#include "engine/core/Math.h"
#include "foundation/state/TeamManager.h"
#include "tests/support/TestSupport.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Halvorn::Core {
class TankInitSystem;
}

namespace Halvorn::Core::BotBattle {

// Catalogue names of the sample vehicles, taken in turn.
inline const char* const kVehicles[] = {"T-26", "M109", "Strv-103", "EBR-75"};

// What the battle has seen: every kill a gun was credited with and every vehicle destroyed.
struct Record {
    struct Kill {
        std::string shooter;  // vehicle name and team of the gun credited
        TeamManager::Team shooterTeam = TeamManager::Team::none;
    };
    std::vector<Kill> kills;
    std::vector<std::string> destroyed;
    int shots = 0;
};

class Battle {
public:
    TestSupport::TempDir dir;
    std::vector<TankInitSystem*> vehicles;
    Record record;

    ~Battle();

    // A fresh world with the staged bundles installed in a temporary game folder and the asset queue running,
    // the map loaded and its navigation mesh baked. False, with a log line, when the content is not there.
    bool Open(int seed);

    static std::vector<Engine::Vector3> Points(const char* tag);

    // perTeam vehicles a side, the sample vehicles in turn, filling the start points first and then rows
    // behind them. Returns false when not every vehicle was assembled.
    bool Spawn(int perTeam);

    // Steps fixed frames of dt until a gun is credited with a kill or maxSeconds of game time have passed.
    // Returns the game seconds stepped.
    float RunUntilKill(float maxSeconds, float dt = 1.0f / 60.0f);

private:
    void SpawnOne(const char* name, TeamManager::Team team, const Engine::Vector3& at, const Engine::Vector3& goal);
    std::size_t assembled_ = 0;
    int seed_ = 0;
};

}  // namespace Halvorn::Core::BotBattle
