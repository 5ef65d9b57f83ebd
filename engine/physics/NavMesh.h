// The navigation mesh of the loaded map: baked from its static geometry, queried for paths and positions.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.75f;  // highest step an agent walks up
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float cellSize = 0.0f;     // horizontal voxel size; 0: a third of the radius (at least 0.1 m)
    float cellHeight = 0.2f;
    int tileSize = 64;         // cells along a tile's side
    float minRegionArea = 4.0f;  // square metres; smaller islands are dropped
    int layerMask = ~0;          // which layers' static colliders the scene bake reads
};

// World-space triangles for a bake; front faces (see Mesh) up are walkable when not too steep.
struct NavMeshBuildSource {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

// How the crowd that moves the agents is stepped. Avoidance and path upkeep are the costly part of a battle
// step with many bots, so the crowd thinks at a rate of its own; between its updates the agents that move their
// entities glide from where they were to where the crowd put them, so nothing visibly jumps.
struct NavCrowdSettings {
    static constexpr float kMinRate = 10.0f;
    static constexpr float kMaxRate = 25.0f;
    float updateRate = 10.0f;  // crowd updates per second, kept within [kMinRate, kMaxRate]
    // The best avoidance any agent gets; agents asking for more get this. 0 (none) to 4 (high), see
    // ObstacleAvoidanceType.
    int avoidanceQuality = 4;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    float Length() const;
};

struct NavMeshHit {
    Vector3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

// One navigation mesh at a time, made of tiles so carving obstacles can rebuild just the tiles they touch.
// Obstacles are followed every physics step; the crowd moves agents at NavCrowdSettings::updateRate.
class NavMesh {
public:
    // From the open scenes' static colliders and terrains (no Rigidbody above them, not triggers, not
    // query-only, on settings.layerMask). False, with a log line, when nothing walkable came of it.
    static bool Bake(const NavMeshBuildSettings& settings = {});
    static bool Bake(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings = {});
    // What Bake(settings) reads from the open scenes, for a caller that keeps bakes by the geometry they came of.
    static std::vector<NavMeshBuildSource> CollectSceneSources(const NavMeshBuildSettings& settings = {});
    // The built mesh's tiles as one block of bytes; empty when nothing is built. Take it right after a bake,
    // before obstacles carve the mesh.
    static std::vector<std::uint8_t> SaveBakedData();
    // The same mesh as Bake(sources, settings) makes, with the tiles taken from SaveBakedData of that bake
    // instead of baked again. False, with a log line and nothing built, when the data does not fit the sources.
    static bool LoadBakedData(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings,
                              const std::vector<std::uint8_t>& data);
    // Removes the mesh; agents stop.
    static void Clear();
    static bool IsBuilt();
    static const NavMeshBuildSettings& settings();
    // Outlive bakes; out-of-range values are clamped (rate to [10, 25] Hz, quality to [0, 4]).
    static void SetCrowdSettings(const NavCrowdSettings& s);
    static const NavCrowdSettings& crowdSettings();

    // Complete: the path reaches `to` (its nearest point on the mesh). Partial: it ends at the reachable point
    // nearest to `to`. Invalid (returns false): either end is off the mesh.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    // The nearest point of the mesh within maxDistance of pos.
    static bool SamplePosition(const Vector3& pos, NavMeshHit& hit, float maxDistance);
};

}  // namespace Engine
