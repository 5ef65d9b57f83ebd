// The spawn-point allocator of the offline battles.
#include "battles/respawn/RespawnPointModule.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "vehicles/assembly/TankInitSystem.h"

#include <algorithm>
#include <utility>

namespace Halvorn::Core {

namespace {

// Judged by the root entity alone, so a hit on any part of a vehicle counts; a collider with no
// entity does not.
bool BelongsToVehicle(const Engine::Collider* collider) {
    if (!collider || !collider->entity()) return false;
    Engine::Transform* root = collider->transform().root();
    return root && root->entity() && root->entity()->GetComponent<TankInitSystem>() != nullptr;
}

}  // namespace

void RespawnPointModule::Initialized() {
    // A second loop would serve the same queue side by side with the first, so repeated calls do
    // nothing.
    if (started_) return;
    started_ = true;
    StartRoutine(AllocationLoop());
}

void RespawnPointModule::RequestTrans(std::vector<Engine::Ref<Engine::Entity>> points,
                                      std::function<void(Engine::Transform&)> onAllocate, float waitTime,
                                      bool isRandom) {
    SpawnInfo info;
    info.PotentialSpawnTrans = std::move(points);
    info.OnSpawnTransAllocate = std::move(onAllocate);
    info.waitTime = waitTime;
    info.isRandom = isRandom;
    RequestTrans(std::move(info));
}

// Only queues: the callback runs later, from AllocationLoop, and requests made before Initialized
// wait for it.
void RespawnPointModule::RequestTrans(SpawnInfo info) { requestTransformQuery.push_back(std::move(info)); }

bool RespawnPointModule::IsReserved(const Engine::Entity* point) const {
    return std::any_of(allocatedTrans.begin(), allocatedTrans.end(),
                       [point](const Engine::Ref<Engine::Entity>& e) { return e.get() == point; });
}

bool RespawnPointModule::IsOccupied(const Engine::Vector3& position) {
    // The sweep alone does not see what the sphere overlaps where it starts, and a vehicle parked on the point
    // is exactly that; both together are what "touches the upward sphere" means here.
    for (Engine::Collider* c : Engine::Physics::OverlapSphere(position, kOccupiedRadius,
                                                              Engine::Physics::DefaultRaycastLayers))
        if (BelongsToVehicle(c)) return true;
    for (const Engine::RaycastHit& hit : Engine::Physics::SphereCastAll(position, kOccupiedRadius,
                                                                        Engine::Vector3(0.0f, 1.0f, 0.0f)))
        if (BelongsToVehicle(hit.collider)) return true;
    return false;
}

Engine::Entity* RespawnPointModule::FindFreePoint(const SpawnInfo& info) {
    std::vector<Engine::Entity*> candidates;
    for (const Engine::Ref<Engine::Entity>& point : info.PotentialSpawnTrans)
        if (Engine::Entity* e = point.get()) candidates.push_back(e);
    // Shuffles from the back: with three points, slot 2 swaps with one of 0 to 2, then slot 1 with
    // one of 0 to 1. It relies on Range leaving out its upper limit. Without isRandom the list's
    // order is the order of preference.
    if (info.isRandom)
        for (std::size_t i = candidates.size(); i > 1; --i)
            std::swap(candidates[i - 1], candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(i)))]);
    for (Engine::Entity* point : candidates) {
        // A point just given out may have no vehicle on it yet, so the physics test alone could
        // hand it out twice.
        if (IsReserved(point)) continue;
        if (IsOccupied(point->transform().position())) continue;
        return point;
    }
    return nullptr;
}

// The point is passed by value because the routine outlives the statement that starts it.
Engine::Routine RespawnPointModule::ReleaseLater(Engine::Ref<Engine::Entity> point) {
    co_await Engine::WaitForSeconds(kReservedSeconds);
    auto it = std::find_if(allocatedTrans.begin(), allocatedTrans.end(),
                           [&point](const Engine::Ref<Engine::Entity>& e) { return e.get() == point.get(); });
    if (it != allocatedTrans.end()) allocatedTrans.erase(it);
}

Engine::Routine RespawnPointModule::AllocationLoop() {
    for (;;) {
        if (requestTransformQuery.empty()) {
            co_await Engine::WaitForEndOfFrame();
            continue;
        }
        // Taken off the queue before any wait, so requests added meanwhile cannot disturb it.
        SpawnInfo info = std::move(requestTransformQuery.front());
        requestTransformQuery.pop_front();
        // The one loop serves all requests, so this wait also holds up those behind it.
        if (info.waitTime != 0.0f && isDelaySpawn) co_await Engine::WaitForSeconds(info.waitTime);
        // Set after the first wait, which thus does not count toward giveUpAfter; later tries keep
        // the value.
        if (info.firstTry < 0.0) info.firstTry = Engine::Time::timeAsDouble();

        if (Engine::Entity* point = FindFreePoint(info)) {
            allocatedTrans.emplace_back(point);
            StartRoutine(ReleaseLater(Engine::Ref<Engine::Entity>(point)));
            if (info.OnSpawnTransAllocate) info.OnSpawnTransAllocate(point->transform());
            co_await Engine::WaitForEndOfFrame();
            continue;
        }
        // With giveUpAfter 10 and a first try at 100 s, a failed try at 109 goes back to the queue
        // and one at 110 gives up. Zero or less means trying without end.
        if (info.giveUpAfter > 0.0f && Engine::Time::timeAsDouble() - info.firstTry >= info.giveUpAfter) {
            if (info.OnSpawnGiveUp) info.OnSpawnGiveUp();
        } else {
            // To the back, so that other requests get their turn before this one is tried again.
            requestTransformQuery.push_back(std::move(info));
        }
        co_await Engine::WaitForSeconds(kRetrySeconds);
        co_await Engine::WaitForEndOfFrame();
    }
}

}  // namespace Halvorn::Core
