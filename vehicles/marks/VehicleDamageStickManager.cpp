// Keeping a vehicle's damage marks and switching them together.
#include "vehicles/marks/VehicleDamageStickManager.h"

#include "engine/scene/Entity.h"
#include "vehicles/marks/DamageStickManager.h"

namespace Halvorn::Core {

// A new mark takes the current state before it is stored, so one made while the marks are hidden
// does not appear among them.
void VehicleDamageStickManager::Keep(Engine::Entity* mark) {
    if (!mark) return;
    mark->SetActive(isStickActive);
    damageSticks.emplace_back(mark);
}

void VehicleDamageStickManager::ApplyStick(const Engine::Vector3& point, const Engine::Vector3& normal,
                                           Engine::Transform* parent) {
    // Without a service the mark is made from an empty list: it has no sprite, yet it is placed,
    // kept and switched like the others.
    DamageStickManager* s = DamageStickManager::Instance;
    Keep(s ? s->ApplyStick(point, normal, parent) : DamageStickManager::MakeMark({}, point, normal, parent));
}

void VehicleDamageStickManager::ApplyRicochetStick(const Engine::Vector3& point, const Engine::Vector3& normal,
                                                   Engine::Transform* parent) {
    DamageStickManager* s = DamageStickManager::Instance;
    Keep(s ? s->ApplyRicochetStick(point, normal, parent) : DamageStickManager::MakeMark({}, point, normal, parent));
}

void VehicleDamageStickManager::ApplyNotPenetrateStick(const Engine::Vector3& point, const Engine::Vector3& normal,
                                                       Engine::Transform* parent) {
    DamageStickManager* s = DamageStickManager::Instance;
    Keep(s ? s->ApplyNotPenetrateStick(point, normal, parent)
           : DamageStickManager::MakeMark({}, point, normal, parent));
}

// Entries whose entity no longer exists are skipped but stay in the list. The state is stored even
// when there are no marks yet, because Keep reads it for the next one.
void VehicleDamageStickManager::ToggleSticks(bool active) {
    for (const auto& mark : damageSticks)
        if (mark) mark->SetActive(active);
    isStickActive = active;
}

}  // namespace Halvorn::Core
