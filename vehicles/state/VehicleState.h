// Feeds the drive's acceleration input to the engine sound every frame.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Halvorn::Core {

class EngineSoundModule;
class TankTracksController;

class VehicleState : public Engine::Component {
public:
    // Both set by the vehicle's assembly.
    Engine::Ref<EngineSoundModule> engineSoundModule;
    Engine::Ref<TankTracksController> tankTracksController;
    // Not used by the game.
    int currentHealth = 0;

    void Update() override;
};

}  // namespace Halvorn::Core
