// A garage as the scene builds it, on the staged sample bundles: the catalogue (a small one the test gives),
// the progress store, wheel overrides and pop-up services, and the vehicle manager with every widget of its
// panel, list and research bars made in code.
#pragma once

#include "engine/core/Object.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "testing/vehicles/StagedAssemblyFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Entity;
class Text;
}  // namespace Engine

namespace Halvorn::Core {

class AchievementManager;
class GarageTouchBar;
class GarageVehicleManager;
class PopMessageManager;

// One catalogue entry for a rig's catalogue.
std::shared_ptr<VehicleInfo> CatalogueEntry(const std::string& name, int rank,
                                            VehicleInfo::Type type = VehicleInfo::Type::Ground, bool unlocked = true);

struct GarageRig : AssembledPlayerFixture {
    AchievementManager* store = nullptr;
    PopMessageManager* popup = nullptr;
    Engine::Ref<GarageVehicleManager> garage;
    Engine::Ref<GarageTouchBar> touchBar;
    // The list's visible area; entries are placed in it by PlaceEntries.
    Engine::Ref<Engine::Entity> viewport;

    void SetUp() override;
    void TearDown() override;

    // Starts the services with this catalogue, then the garage (whose first pick is `first` when given).
    void StartGarage(std::vector<std::shared_ptr<VehicleInfo>> catalogue, const std::string& first = "");
    // Steps frames until the garage has no load under way (bundles read on loader threads); true when it did.
    bool SettleLoad();
    // Puts the list's entries one under another, `rowHeight` apart, from the top of the 300-high viewport.
    void PlaceEntries(float rowHeight);
    // The text the pop-up shows, and its buttons.
    std::string PopupText() const;
    bool PopupShown() const;
    void PressPopup(bool confirm);
};

}  // namespace Halvorn::Core
