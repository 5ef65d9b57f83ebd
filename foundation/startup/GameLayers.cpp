/*
 * Names six physics layers from a fixed table, skipping an entry whose name is already in use or
 * whose layer already has one, so a repeated call changes nothing.
 */
#include "foundation/startup/GameLayers.h"

#include "engine/physics/LayerMask.h"

namespace Halvorn::Core {

void NameGameLayers() {
    struct Entry {
        int layer;
        const char* name;
    };
    static constexpr Entry kLayers[] = {{8, "Terrian"},  {9, "HitBox"},      {10, "Building"},
                                        {11, "RagDoll"}, {12, "VehicleRig"}, {13, "Block"}};
    for (const Entry& e : kLayers) {
        if (Engine::LayerMask::NameToLayer(e.name) >= 0) continue;
        if (!Engine::LayerMask::LayerToName(e.layer).empty()) continue;
        Engine::LayerMask::SetLayerName(e.layer, e.name);
    }
}

}  // namespace Halvorn::Core
