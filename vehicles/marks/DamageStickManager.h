// The run-wide maker of damage marks: it holds the mark sprites and places a mark on the armour where a shell
// pierced, failed to pierce or glanced off.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Engine {
class Entity;
class Sprite;
class Transform;
}  // namespace Engine

namespace Halvorn::Core {

class DamageStickManager : public Engine::Component {
public:
    // The service of this run, set at its first frame.
    static inline DamageStickManager* Instance = nullptr;

    // Penetration, non-penetration and ricochet sprites (content).
    std::vector<std::shared_ptr<Engine::Sprite>> old_commonDamageSticks;
    std::vector<std::shared_ptr<Engine::Sprite>> old_notPenetrateSticks;
    std::vector<std::shared_ptr<Engine::Sprite>> old_ricochetDamageSticks;

    HALVORN_REFLECT(DamageStickManager, old_commonDamageSticks, old_notPenetrateSticks, old_ricochetDamageSticks)

    void Start() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // A new mark entity "sprite" 2 cm off the surface along the normal, facing along it, under parent; a sprite
    // renderer on it shows the mark.
    Engine::Entity* ApplyStick(const Engine::Vector3& point, const Engine::Vector3& normal, Engine::Transform* parent);
    Engine::Entity* ApplyRicochetStick(const Engine::Vector3& point, const Engine::Vector3& normal,
                                       Engine::Transform* parent);
    Engine::Entity* ApplyNotPenetrateStick(const Engine::Vector3& point, const Engine::Vector3& normal,
                                           Engine::Transform* parent);

    // The same placement with a sprite from the list (none when it is empty); used when no service runs.
    static Engine::Entity* MakeMark(const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                                    const Engine::Vector3& point, const Engine::Vector3& normal,
                                    Engine::Transform* parent);
};

}  // namespace Halvorn::Core
