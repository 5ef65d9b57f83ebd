// Takes over the buildings of the loaded map so that shells and rams can bring them down, and replays the
// falls the server reports.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <functional>
#include <set>
#include <vector>

namespace Halvorn::Core {

class Building;

class ClientBuildingManagerModule : public Engine::Component {
public:
    // A building fell on the server: its SerializedID and the direction it fell along. Bound to
    // HandleServerBuildingDestroyed when the manager is made.
    std::function<void(int serializedID, const Engine::Vector3& direction)> onServerBuildingDestroyed;
    std::vector<Engine::Ref<Building>> BuildingList;

    ClientBuildingManagerModule();
    void Awake() override;
    void Start() override;

    // Puts every building of the loaded scenes under local control (again: the list is made afresh).
    void TakeOver();
    // The server's fall of the building with that SerializedID, shown here: the ruin, or the fast collapse.
    void HandleServerBuildingDestroyed(int serializedID, const Engine::Vector3& direction);

private:
    std::set<int> reportedIDs_;  // shared SerializedIDs already named in the log
};

}  // namespace Halvorn::Core
