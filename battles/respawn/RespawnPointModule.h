// Hands out spawn points to the vehicles a mode wants to place, one request at a time: a point is granted only
// when no vehicle stands near it and nobody was given it in the last five seconds; a request that finds no
// free point goes to the back of the queue and is tried again a second later.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <deque>
#include <functional>
#include <vector>

namespace Engine {
class Entity;
class Transform;
}  // namespace Engine

namespace Halvorn::Core {

class RespawnPointModule : public Engine::Component {
public:
    // One waiting request.
    struct SpawnInfo {
        // The candidate points (usually the entities of a team's start-point tag).
        std::vector<Engine::Ref<Engine::Entity>> PotentialSpawnTrans;
        // Creates the vehicle at the granted point.
        std::function<void(Engine::Transform&)> OnSpawnTransAllocate;
        // Seconds of game time to wait before the request is served, while isDelaySpawn is set.
        float waitTime = 0.0f;
        // Try the candidates in a new random order.
        bool isRandom = false;
        // A request that has found no free point for this many seconds of game time is dropped and told so
        // through OnSpawnGiveUp; 0 keeps it waiting for as long as it takes.
        float giveUpAfter = 0.0f;
        std::function<void()> OnSpawnGiveUp;
        // Game time of the request's first try (negative until then).
        double firstTry = -1.0;
    };

    // A granted point stays reserved this long, whether or not a vehicle arrives on it.
    static constexpr float kReservedSeconds = 5.0f;
    // A vehicle whose collider is within this distance of a point (swept upward from it) keeps it occupied.
    static constexpr float kOccupiedRadius = 10.0f;
    // The pause before the queue is worked again after a request found no free point.
    static constexpr float kRetrySeconds = 1.0f;

    // Points granted during the last kReservedSeconds.
    std::vector<Engine::Ref<Engine::Entity>> allocatedTrans;
    std::deque<SpawnInfo> requestTransformQuery;
    // When false, every request is served without its wait.
    bool isDelaySpawn = true;

    // Starts the allocation routine on this component. Once, after adding the component.
    void Initialized();
    // Queues a request; returns at once.
    void RequestTrans(std::vector<Engine::Ref<Engine::Entity>> points, std::function<void(Engine::Transform&)> onAllocate,
                      float waitTime, bool isRandom);
    void RequestTrans(SpawnInfo info);

    bool IsReserved(const Engine::Entity* point) const;
    // True when a collider of a vehicle touches the sphere of kOccupiedRadius at the position or swept upward
    // from it.
    static bool IsOccupied(const Engine::Vector3& position);

private:
    Engine::Routine AllocationLoop();
    Engine::Routine ReleaseLater(Engine::Ref<Engine::Entity> point);
    // The granted point, or null when none of the candidates is free.
    Engine::Entity* FindFreePoint(const SpawnInfo& info);
    bool started_ = false;
};

}  // namespace Halvorn::Core
