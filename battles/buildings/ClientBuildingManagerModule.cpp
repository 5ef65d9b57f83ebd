/*
 * Keeps one list of the map's buildings and answers a server-reported fall by searching it for the
 * reported SerializedID. Both startup callbacks run the same takeover, which rebuilds the list
 * from nothing, so a second run leaves no doubled entries. A report that arrives while the list is
 * still empty only logs the warning.
 */
#include "battles/buildings/ClientBuildingManagerModule.h"

#include "battles/buildings/Building.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

#include <map>
#include <string>

namespace Halvorn::Core {

ClientBuildingManagerModule::ClientBuildingManagerModule() {
    onServerBuildingDestroyed = [this](int id, const Engine::Vector3& direction) { HandleServerBuildingDestroyed(id, direction); };
}

// Awake takes over at once when a mode adds the manager; Start again for a manager that came with a scene,
// whose Awake may have run before the rest of the scene was there.
void ClientBuildingManagerModule::Awake() { TakeOver(); }
void ClientBuildingManagerModule::Start() { TakeOver(); }

void ClientBuildingManagerModule::TakeOver() {
    BuildingList.clear();
    std::map<int, std::string> named;
    for (Building* b : Engine::Entity::FindObjectsOfType<Building>(true)) {
        b->isMasterControl = true;
        b->isMasterServerObject = false;
        BuildingList.emplace_back(b);
        auto [it, fresh] = named.emplace(b->SerializedID, b->entity()->name);
        // With two buildings numbered 7, the second emplace fails and leaves it on the first, so
        // both names can be logged. reportedIDs_ outlives the call, which stops the second
        // takeover from repeating the warning.
        if (!fresh && reportedIDs_.insert(b->SerializedID).second)
            Engine::Debug::LogWarning("Buildings '" + it->second + "' and '" + b->entity()->name +
                                      "' share the SerializedID " + std::to_string(b->SerializedID) +
                                      "; a fall the server reports shows on the first only");
    }
}

void ClientBuildingManagerModule::HandleServerBuildingDestroyed(int serializedID, const Engine::Vector3& direction) {
    for (const auto& ref : BuildingList) {
        Building* b = ref.get();
        // An entry can resolve to null, so that is tested before its ID is read.
        if (!b || b->SerializedID != serializedID) continue;
        if (b->DestroyType == BuildingDestroyType::ByModelReplace) b->ShowCollapseModel();
        else b->PlayCollapseAnimation(direction, Building::kFastCollapseSpeed);
        // The first match in list order ends the search, as the duplicate warning says.
        return;
    }
    Engine::Debug::LogWarning("The server reports the fall of building " + std::to_string(serializedID) +
                              ", which this map does not have");
}

}  // namespace Halvorn::Core
