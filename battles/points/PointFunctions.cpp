/*
 * Counts down each vehicle standing in the zone and tells it how the supply goes. The trigger
 * events collect a vehicle's colliders in inside_ and open an entry in supplyCaches, unless one is
 * open or the vehicle is still cooling down. Update lets Tick run at most once a second; it
 * reports the time left and, at the end, books the vehicle in supplyCoolDowns. When the last
 * collider is out, Leave closes an open entry and reports Exit.
 */
#include "battles/points/PointFunctions.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

// The cross-cast finds the component that carries the interface, whose Ref tells when it is gone.
// An object that is no Component leaves owner_ null, so get() reads null from the start.
SupplyableRef::SupplyableRef(ISupplyable* s) : supplyable_(s), owner_(dynamic_cast<Engine::Component*>(s)) {}

ISupplyable* PointFunctions::FindSupplyable(Engine::Collider& collider) {
    Engine::Entity* root = collider.transform().root()->entity();
    ISupplyable* found = nullptr;
    root->VisitSubtree(false, [&](const Engine::Entity& e) {
        for (const auto& c : e.components()) {
            if (!c->IsAlive()) continue;
            if (auto* s = dynamic_cast<ISupplyable*>(c.get())) {
                found = s;
                return false;
            }
        }
        return true;
    });
    return found;
}

void PointFunctions::Report(ISupplyable& vehicle, SupplyState state, float timeLeft) const {
    switch (PointFunction) {
        case Function::SupplyAmmo: vehicle.SupplyAmmuniton(state, timeLeft); break;
        case Function::RepairTank: vehicle.SupplyHP(state, timeLeft); break;
        case Function::CaptureArea: break;
    }
}

void PointFunctions::OnTriggerEnter(Engine::Collider* other) {
    if (!other) return;
    ISupplyable* vehicle = FindSupplyable(*other);
    if (!vehicle) return;

    auto presence = std::find_if(inside_.begin(), inside_.end(), [&](const Presence& p) { return p.supplyable == vehicle; });
    if (presence == inside_.end()) {
        inside_.push_back({SupplyableRef(vehicle), {}});
        // push_back may move the vector's storage, so the iterator is taken anew.
        presence = inside_.end() - 1;
    }
    presence->colliders.emplace_back(other);

    // Looked at on entry only: a vehicle that stays while its cool-down runs out starts no new
    // count until one of its colliders enters again.
    const bool coolingDown = std::any_of(supplyCoolDowns.begin(), supplyCoolDowns.end(),
                                         [&](const SupplyCoolDown& c) { return c.supplyable == vehicle; });
    if (coolingDown) return;
    const bool counting = std::any_of(supplyCaches.begin(), supplyCaches.end(),
                                      [&](const SupplyCache& c) { return c.supplyable == vehicle; });
    if (!counting) supplyCaches.push_back({SupplyableRef(vehicle), Engine::Time::time(), false, false});
}

void PointFunctions::OnTriggerExit(Engine::Collider* other) {
    if (!other) return;
    ISupplyable* vehicle = FindSupplyable(*other);
    if (!vehicle) return;
    auto presence = std::find_if(inside_.begin(), inside_.end(), [&](const Presence& p) { return p.supplyable == vehicle; });
    if (presence != inside_.end()) {
        // Colliders destroyed while inside never say they left.
        std::erase_if(presence->colliders, [&](const Engine::Ref<Engine::Collider>& c) { return !c || c.get() == other; });
        if (!presence->colliders.empty()) return;
        inside_.erase(presence);
    }
    Leave(*vehicle);
}

void PointFunctions::Leave(ISupplyable& vehicle) {
    auto entry = std::find_if(supplyCaches.begin(), supplyCaches.end(),
                              [&](const SupplyCache& c) { return c.supplyable == &vehicle; });
    if (entry == supplyCaches.end()) return;
    supplyCaches.erase(entry);
    Report(vehicle, SupplyState::Exit, 0.0f);
}

void PointFunctions::Update() {
    const float now = Engine::Time::time();
    if (now - lastUpdateTime < 1.0f) return;
    lastUpdateTime = now;
    Tick(now);
}

void PointFunctions::Tick(float now) {
    // Runs backward so that erasing entry i shifts only entries already handled.
    for (std::size_t i = supplyCaches.size(); i-- > 0;) {
        SupplyCache& entry = supplyCaches[i];
        ISupplyable* vehicle = entry.supplyable.get();
        if (entry.completeSupply || !vehicle) {
            supplyCaches.erase(supplyCaches.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A vehicle that entered 0.4 s before a tick hears floor(14.6) = 14 first, then 13 down to
        // 1; at 14.4 s floor(0.6) = 0 completes the supply.
        const float left = std::floor(supplyTime - (now - entry.supplyTime));
        if (left >= 1.0f) {
            Report(*vehicle, SupplyState::Preparing, left);
        } else {
            // Marked now, dropped at the next tick: a vehicle that leaves before then still hears Exit.
            entry.completeSupply = true;
            supplyCoolDowns.push_back({entry.supplyable, now});
            Report(*vehicle, SupplyState::Complete, left);
        }
    }
    for (std::size_t i = supplyCoolDowns.size(); i-- > 0;) {
        const SupplyCoolDown& c = supplyCoolDowns[i];
        if (!c.supplyable || now - c.lastSupplyTime > CoolDownTime)
            supplyCoolDowns.erase(supplyCoolDowns.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A dead vehicle sends no exit for its colliders, so its presence is cleared here.
    std::erase_if(inside_, [](const Presence& p) { return !p.supplyable; });
}

}  // namespace Halvorn::Core
