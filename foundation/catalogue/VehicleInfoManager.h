// The vehicle catalogue: every vehicle the game knows, looked up by name, by era and for bots, and their
// thumbnails. A service component that lives for the whole run.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/catalogue/VehicleInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

class VehicleInfoManager : public Engine::Component {
public:
    // Set when the component starts; null before and after its life.
    static VehicleInfoManager* Instance;

    // The content entries come with the component (earliest era first once it starts); the mod-folder scan
    // appends its entries after them.
    std::vector<std::shared_ptr<VehicleInfo>> vehicleList;

    HALVORN_REFLECT(VehicleInfoManager, vehicleList)

    void Start() override;
    void OnDestroy() override;

    // The first entry of that exact name, or null.
    std::shared_ptr<VehicleInfo> GetVehicleInfo(const std::string& name) const;
    // Unlocked entries of the era in catalogue order; for bots also only ground vehicles bots may drive.
    std::vector<std::shared_ptr<VehicleInfo>> GetVehicleList(GameYearEnum year, bool forBots) const;
    // Every unlocked entry in catalogue order.
    std::vector<std::shared_ptr<VehicleInfo>> GetAllVehicleList() const;
    // Appends the entry unless one of the same name is listed already (the first one stays).
    void AddVehicle(std::shared_ptr<VehicleInfo> info);

    using SpriteCallback = std::function<void(std::shared_ptr<Engine::Sprite>)>;
    // Hands the vehicle's thumbnail to the callback, at once: the built-in picture "UI/VehicleImage/{name}"
    // for a content vehicle, the decoded Base64 picture or the entry's own thumbnail for a mod vehicle. The
    // callback always runs; it gets null when there is no picture (no entry, no resource, or a mod picture
    // that cannot be decoded, which is logged).
    void LoadVehicleSprite(const std::string& name, const SpriteCallback& callback) const;
};

}  // namespace Halvorn::Core
