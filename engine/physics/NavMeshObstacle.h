// Something agents keep clear of: moving, they steer around it; at rest and carving, it cuts a hole in the mesh.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

// A carving obstacle cuts its shape (grown by the agents' radius) out of the tiles under it once it has stood
// still for carvingTimeToStationary seconds (or at once with carveOnlyStationary off), and gives it back when it
// moves further than carvingMoveThreshold. Otherwise, and while it moves, agents avoid it as they avoid each other.
class NavMeshObstacle : public Component {
public:
    ~NavMeshObstacle() override;

    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};  // box
    float radius = 0.5f;  // capsule
    float height = 2.0f;  // capsule
    bool carving = false;
    bool carveOnlyStationary = true;
    float carvingMoveThreshold = 0.1f;
    float carvingTimeToStationary = 0.5f;

    HALVORN_REFLECT(NavMeshObstacle, shape, center, size, radius, height, carving, carveOnlyStationary,
                    carvingMoveThreshold, carvingTimeToStationary)

    bool isCarved() const { return carved_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct NavMeshImpl;
    bool registered_ = false;
    bool carved_ = false;
    int index_ = -1;  // crowd slot while it avoids as an agent
    Vector3 carvedAt_{0.0f};
    Vector3 lastPos_{0.0f};
    float still_ = 0.0f;
};

}  // namespace Engine
