// The navigation mesh of the map that has just loaded: the scene request asks for it once the map's scene is
// in. A battle map's mesh is baked once for the geometry it came from and kept, in memory for the run and in
// the player-data folder for the next start, so a map change or a second start does not wait for it again.
#pragma once

#include "engine/physics/NavMesh.h"

#include <string>

namespace Halvorn::Core {

class MapData;

class MapNavMesh {
public:
    // Where the last prepared mesh came from.
    enum class Source { None = 0, Baked = 1, Memory = 2, Disk = 3 };

    // The bake of the battle maps, sized for the bots' navigation agents (radius 4.5 m, as the bot host makes
    // them; a vehicle is 2.5 m high and climbs 0.8 m).
    static Engine::NavMeshBuildSettings DefaultSettings();
    static Engine::NavMeshBuildSettings settings;

    // Maps bots drive on: every map listed for a battle mode, that is for any mode but Utility.
    static bool WantsNavMesh(const MapData& map);

    // The mesh of the previous map goes; a battle map gets its own from the memory cache, the cache file or a
    // fresh bake (which then goes to both). None for other maps and when nothing walkable was found (logged).
    static Source Prepare(const MapData& map);

    // "<player data>/NavMeshCache", and the map's file in it: its name made safe for a file name, with a hash
    // of the full name so two maps never share a file.
    static std::string CacheFolder();
    static std::string CacheFile(const std::string& mapName);

    // A cache key of the geometry and the settings: 32 hexadecimal digits.
    static std::string GeometryHash(const std::vector<Engine::NavMeshBuildSource>& sources,
                                    const Engine::NavMeshBuildSettings& s);

    // What the last Prepare did and how long it took, milliseconds of wall time.
    static Source lastSource;
    static double lastMilliseconds;

    // The bakes kept for the run are forgotten (tests). They are not game state: a bake is kept under the hash
    // of the geometry it came from, so a kept one is never wrong for a later battle.
    static void ClearMemoryCache();
};

}  // namespace Halvorn::Core
