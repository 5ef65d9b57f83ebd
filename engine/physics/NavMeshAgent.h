// An entity that walks the navigation mesh toward a destination, steering around other agents and obstacles.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/NavMesh.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

// The agent's simulated position is nextPosition. With updatePosition on (the default) the entity is moved
// there after every step; with it off, game code moves the entity (a vehicle's hull, say), reads
// desiredVelocity and puts the agent back where the entity is with Warp or SetNextPosition.
class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second, with updateRotation
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;

    HALVORN_REFLECT(NavMeshAgent, speed, angularSpeed, acceleration, stoppingDistance, radius, height,
                    obstacleAvoidanceType, updatePosition, updateRotation)

    // False when there is no mesh, the agent is not on it or the target is nowhere near it.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // Along the path's corners; Infinity while unknown.
    float remainingDistance() const;
    Vector3 velocity() const;
    // The velocity the agent steers with now, avoidance included.
    Vector3 desiredVelocity() const;
    Vector3 nextPosition() const;
    void SetNextPosition(const Vector3& p);
    bool isOnNavMesh() const { return index_ >= 0; }
    // Moves the agent (and entity) to the mesh point nearest to pos, keeping its destination.
    bool Warp(const Vector3& pos);
    void ResetPath();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct NavMeshImpl;
    int index_ = -1;  // crowd slot
    bool registered_ = false;
    bool hasDestination_ = false;
    Vector3 destination_{0.0f};
    unsigned int targetRef_ = 0;
    Vector3 glideFrom_{0.0f};  // where the entity stood when the crowd last moved the agent
};

}  // namespace Engine
