// One vehicle's damage marks, kept together so they can be shown or hidden at once (the player's own marks
// are hidden while the gun sight is zoomed in).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {
class Entity;
class Transform;
}  // namespace Engine

namespace Halvorn::Core {

class VehicleDamageStickManager : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Entity>> damageSticks;
    bool isStickActive = true;

    HALVORN_REFLECT(VehicleDamageStickManager, isStickActive)

    void ApplyStick(const Engine::Vector3& point, const Engine::Vector3& normal, Engine::Transform* parent);
    void ApplyRicochetStick(const Engine::Vector3& point, const Engine::Vector3& normal, Engine::Transform* parent);
    void ApplyNotPenetrateStick(const Engine::Vector3& point, const Engine::Vector3& normal,
                                Engine::Transform* parent);
    // Every mark on or off; later marks follow the same state.
    void ToggleSticks(bool active);

private:
    void Keep(Engine::Entity* mark);
};

}  // namespace Halvorn::Core
