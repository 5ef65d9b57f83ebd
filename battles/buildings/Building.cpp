/*
 * Brings buildings down, by a swap to the ruin or by a collapse animation. Shell damage comes in
 * through ApplyAmmoHit and vehicles through BuildingTrigger and OnVehicleEnter; both do nothing
 * until isMasterControl is set, and nothing more once isDestroyed is. ShowCollapseModel and
 * PlayCollapseAnimation carry out the fall without those checks, so a fall can also be replayed
 * from outside. Each of these paths calls FindModels before it touches a model, since it may run
 * ahead of Start.
 */
#include "battles/buildings/Building.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "foundation/pool/PoolManager.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/ShellTargets.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/drive/TankTracksController.h"

#include <cmath>

namespace Halvorn::Core {

namespace {

// A null reference is skipped, so a building lacking one of its models can still fall.
void Show(const Engine::Ref<Engine::Entity>& e, bool on) {
    if (Engine::Entity* entity = e.get()) entity->SetActive(on);
}

// Tests the squared length: anything shorter than 0.0001 counts as no direction.
bool Degenerate(const Engine::Vector3& v) { return Engine::Math::SqrMagnitude(v) < 1e-8f; }

}  // namespace

// Runs its body once; the flag goes up before the search, so a model not found then stays null. A
// building already marked destroyed keeps the visibility it has, or its ruin would be hidden
// again.
void Building::FindModels() {
    if (modelsFound_) return;
    modelsFound_ = true;
    Engine::Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    auto child = [&](const char* name) -> Engine::Entity* {
        Engine::Transform* t = first ? first->Find(name) : nullptr;
        return t ? t->entity() : nullptr;
    };
    MainModel = child("MainModel");
    DestroyedModel = child("DestroyedModel");
    CollisionTrigger = child("CollisionTrigger");
    if (!CollapseAnimation) CollapseAnimation = entity()->GetComponentInChildren<Engine::Animator>(true);
    if (Engine::Entity* trigger = CollisionTrigger.get(); trigger && !trigger->GetComponent<BuildingTrigger>())
        trigger->AddComponent<BuildingTrigger>();
    if (isDestroyed) return;
    Show(DestroyedModel, false);
    // The collapse waits switched off until the building falls.
    if (Engine::Animator* animator = CollapseAnimation.get()) animator->SetEnabled(false);
}

void Building::Start() { FindModels(); }

// Health is not clamped: 300 less three hits of 120 ends at -60. A ByCollapseAnimation building
// loses health here too but stays up, as it needs a direction to fall along.
void Building::ApplyAmmoHit(int damage) {
    if (!isMasterControl || isDestroyed) return;
    FindModels();
    Health -= damage;
    if (Health <= 0 && DestroyType == BuildingDestroyType::ByModelReplace) ShowCollapseModel();
}

void Building::ShowCollapseModel() {
    FindModels();
    // Set before the callbacks run, so they already see a fallen building.
    isDestroyed = true;
    Show(MainModel, false);
    Show(DestroyedModel, true);
    Show(CollisionTrigger, false);
    if (!isMasterServerObject) PlayDestroyEffect();
    if (onDestroyed) onDestroyed(*this);
    Bullet::OnCollapseBuilding(this);
}

void Building::PlayCollapseAnimation(const Engine::Vector3& direction, float speed) {
    FindModels();
    isDestroyed = true;
    // Keeps the direction as given, before the fallback and the flip below, so a replay can work
    // out the same lean.
    DestroyedDir = direction;
    if (isMasterServerObject) {
        Show(MainModel, false);
        Show(DestroyedModel, true);
        Show(CollisionTrigger, false);
    } else {
        const Engine::Vector3 facing = transform().forward();
        // Without a direction to lean along (nothing moving, or straight down) it falls the way it faces.
        Engine::Vector3 lean = direction;
        if (Degenerate(Engine::Vector3(lean.x, 0.0f, lean.z))) lean = facing;
        const bool forward = glm::dot(lean, facing) >= 0.0f;
        // Facing (0,0,1) and hit along (0,0,-1), the dot is -1: the lean flips to (0,0,1) and a
        // reverse state plays. A side hit with dot 0 counts as forward.
        if (!forward) lean = -lean;
        Show(CollisionTrigger, false);
        transform().SetRotation(Engine::Math::LookRotation(lean));
        const bool fast = speed >= kFastCollapseSpeed;
        const char* state = fast ? (forward ? kFastCollapse : kReverseFastCollapse)
                                 : (forward ? kNatureCollapse : kReverseNatureCollapse);
        if (Engine::Animator* animator = CollapseAnimation.get()) {
            animator->SetEnabled(true);
            animator->Play(state);
        } else {
            Engine::Debug::LogWarning("Building '" + entity()->name + "' has no animator to play " + state);
        }
        PlayDestroyEffect();
    }
    if (onDestroyed) onDestroyed(*this);
}

void Building::OnVehicleEnter(Engine::Collider& other) {
    if (!isMasterControl || isDestroyed) return;
    // The collider may sit deep inside the vehicle, while the init system is looked for on its
    // root.
    Engine::Entity* root = other.transform().root()->entity();
    if (!root->GetComponent<BaseInitSystem>()) return;
    FindModels();
    Health = 0;
    if (DestroyType == BuildingDestroyType::ByModelReplace) {
        ShowCollapseModel();
        return;
    }
    auto* tracks = root->GetComponentInChildren<TankTracksController>();
    if (!tracks) return;  // aircraft bring nothing down
    Engine::Vector3 direction = tracks->rigid ? tracks->rigid->velocity() : Engine::Vector3(0.0f);
    // A vehicle at rest in the trigger (it was inside when the trigger came on): lean away from where it stands.
    if (Degenerate(direction)) {
        direction = transform().position() - root->transform().position();
        direction.y = 0.0f;
    }
    PlayCollapseAnimation(direction, tracks->currentSpeed);
}

void Building::PlayDestroyEffect() {
    if (DestroyEffectType == BuildingDestroyEffectType::None) return;
    PoolManager::CreateObject("BuildingDestroy", transform().position(), transform().eulerAngles());
}

void Building::RegisterShellHooks() {
    // The collider hit may belong to a child, so the search climbs to the building.
    ShellTargets::FindBuilding = [](Engine::Collider& c) -> Engine::Component* { return c.GetComponentInParent<Building>(); };
    ShellTargets::ApplyAmmoHit = [](Engine::Component& c, int damage) {
        if (auto* building = dynamic_cast<Building*>(&c)) building->ApplyAmmoHit(damage);
    };
}

void BuildingTrigger::OnTriggerEnter(Engine::Collider* other) {
    if (!other) return;
    if (auto* building = entity()->GetComponentInParent<Building>()) building->OnVehicleEnter(*other);
}

}  // namespace Halvorn::Core
