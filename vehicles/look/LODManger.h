// Turns a vehicle's separate low-detail copy into level-of-detail groups on its full-detail meshes. Vehicle
// content carries the component and calls SetLOD; nothing in the game's code starts it. One vehicle at a time
// does the replacement (a static flag), spread over frames.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {
class Entity;
}

namespace Halvorn::Core {

class LODManger : public Engine::Component {
public:
    // Filled by the replacement: the full-detail and the low-detail mesh filters.
    std::vector<Engine::Ref<Engine::MeshFilter>> TankMeshes;
    std::vector<Engine::Ref<Engine::MeshFilter>> LoDMeshes;
    // Content: the holder of the low-detail copy (its first child is the copy) and the full-detail model.
    Engine::Ref<Engine::Entity> LODMeshes;
    Engine::Ref<Engine::Entity> OriginMesh;
    bool isMine = false;

    HALVORN_REFLECT(LODManger, LODMeshes, OriginMesh, isMine)

    // True while no vehicle runs a replacement.
    static bool isFree;

    // Takes the low-detail copy out of the holder, parks it far below the map under this component's
    // grandparent and starts the replacement.
    void SetLOD(bool isMine);

    // Seconds before a replacement starts, and the one extra wait when another is running.
    static constexpr float kStartDelay = 10.0f;
    static constexpr float kBusyDelay = 1.0f;
    // Frames (end-of-frame waits) after each full-detail mesh.
    static constexpr int kFramesPerMesh = 5;
    // Screen heights down to which the full-detail mesh shows: parts right under "TankTransform", and others.
    static constexpr float kHullPartHeight = 0.15f;
    static constexpr float kOtherPartHeight = 0.35f;

    // Back to the state at program start (tests).
    static void ResetStatics() { isFree = true; }

private:
    Engine::Routine Replace();
};

}  // namespace Halvorn::Core
