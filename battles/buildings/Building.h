// A destructible building of a map: shells wear its hit points down until it swaps to its ruin, and a vehicle
// driving into it brings it down at once, by the ruin or by a collapse that leans away from the vehicle.
// It falls only once a building manager has taken it over.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/scene/SceneObjectWithSerializedID.h"

#include <functional>

namespace Engine {
class Collider;
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

enum class BuildingDestroyType : int { ByCollapseAnimation = 0, ByModelReplace = 1 };
// Also the name of the pooled effect played where the building falls.
enum class BuildingDestroyEffectType : int { None = 1, BuildingDestroy = 2 };

class Building : public SceneObjectWithSerializedID {
public:
    // The collapse states of the building's animator, by how fast the vehicle came and from which side.
    static constexpr const char* kFastCollapse = "FastCollapse";
    static constexpr const char* kReverseFastCollapse = "ReverseFastCollapse";
    static constexpr const char* kNatureCollapse = "NatureCollapse";
    static constexpr const char* kReverseNatureCollapse = "ReverseNatureCollapse";
    // From this speed of the vehicle (km/h) on, the building goes down fast.
    static constexpr float kFastCollapseSpeed = 10.0f;

    // Raised when it falls (set by the master manager).
    std::function<void(Building&)> onDestroyed;
    // Children of the building's first child, found when it starts.
    Engine::Ref<Engine::Entity> MainModel;
    Engine::Ref<Engine::Entity> DestroyedModel;
    Engine::Ref<Engine::Entity> CollisionTrigger;
    // When the scene names none, the first animator below the building.
    Engine::Ref<Engine::Animator> CollapseAnimation;
    BuildingDestroyType DestroyType = BuildingDestroyType::ByCollapseAnimation;
    BuildingDestroyEffectType DestroyEffectType = BuildingDestroyEffectType::None;
    int Health = 0;
    bool isMasterControl = false;
    bool isMasterServerObject = false;
    Engine::Vector3 DestroyedDir{0.0f};
    bool isDestroyed = false;
    HALVORN_REFLECT_DERIVED(Building, SceneObjectWithSerializedID, CollapseAnimation, DestroyType, DestroyEffectType,
                            Health, isMasterControl, isMasterServerObject, DestroyedDir, isDestroyed)

    void Start() override;

    // A shell's damage.
    void ApplyAmmoHit(int damage);
    // Swaps to the ruin now; a replayed fall of a fallen building shows the ruin and raises its events again.
    void ShowCollapseModel();
    // Brings the building down along the direction; speed in km/h picks the fast or the slow states.
    void PlayCollapseAnimation(const Engine::Vector3& direction, float speed);
    // A collider came into the building's trigger.
    void OnVehicleEnter(Engine::Collider& other);

    // Lets the shells find buildings and damage them; start-up calls it once.
    static void RegisterShellHooks();

private:
    bool modelsFound_ = false;
    void FindModels();
    void PlayDestroyEffect();
};

// Sits on a building's trigger and hands what enters to the building above it.
class BuildingTrigger : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider* other) override;
};

}  // namespace Halvorn::Core
