// The objects made for a vehicle that live outside its hierarchy (the player's battle display, the artillery
// impact marker): destroyed when the vehicle dies or goes away.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class VehicleRemoveManagerModule : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Entity>> ToRemoveList;

    void Add(Engine::Entity* e);
    // Destroys every entry that still exists, last to first. The list is kept: a second call finds the
    // entries gone and destroys nothing new.
    void Clean();
    void OnDestroy() override;
};

}  // namespace Halvorn::Core
