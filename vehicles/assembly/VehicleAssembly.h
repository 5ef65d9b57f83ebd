// The assembly steps every vehicle kind goes through the same way, whatever it is built into: the data asset
// and then the model from their bundles through the asset queue, the player's parameter override and the
// mounted equipment folded into the vehicle's own copy of its data, the identity and the armour boxes that
// come with the role's state component, and the announcement of the finished vehicle.
#pragma once

#include "engine/core/Object.h"
#include "foundation/catalogue/VehicleInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Asset;
}  // namespace Engine

namespace Halvorn::Core {

class BaseInitSystem;
class BuffManager;
class EquipmentBuffData;
class HitBox;
class Identity;
class VehicleTextData;
enum class InstanceNetType : int;

namespace VehicleAssembly {

using AssetHandler = std::function<void(const std::shared_ptr<Engine::Asset>&)>;

// The vehicle's data asset: the bundle named after the vehicle, variant "data". The handler hears of it only
// while the vehicle is still there: one removed while its bundles load builds nothing.
void RequestData(BaseInitSystem& vehicle, AssetHandler onLoaded);
// The vehicle's model: the bundle named after the vehicle followed by "_pre", the vehicle variant of the
// bundle manager; the same rule for a removed vehicle.
void RequestModel(BaseInitSystem& vehicle, AssetHandler onLoaded);

// The player's parameter override for this vehicle (the mod folder's external data), when there is one.
void ApplyModOverrides(const std::string& vehicleName, VehicleTextData& data);
// The mounted equipment, in list order, into the vehicle's buff manager, and the buffed coefficients into its
// parameters. Empty entries are skipped.
void MountEquipment(BuffManager& buffs, const std::vector<std::shared_ptr<EquipmentBuffData>>& equipment,
                    VehicleTextData& data);

// The vehicle's side and kind on its identity, and the name tag: owner name, the vehicle's shown name, hit points.
void InitIdentity(const BaseInitSystem& vehicle, Identity& identity, InstanceNetType role, VehicleInfo::Type kind,
                  int hitPoints);
// Every given armour box reports to this vehicle from now on; each is kept in the vehicle's list.
void InitializeHitBoxes(BaseInitSystem& vehicle, const std::vector<HitBox*>& boxes,
                        std::vector<Engine::Ref<HitBox>>& kept);

// A new vehicle for the game and the script add-ons: the spawn event (the vehicle), then the add-ons' loaded
// event (its entity's instance identifier), each only when someone listens.
void AnnounceSpawned(BaseInitSystem& vehicle);
// The vehicle's own onVehicleLoaded, raised last; the spawner dresses the vehicle in it.
void AnnounceLoaded(BaseInitSystem& vehicle);

}  // namespace VehicleAssembly

}  // namespace Halvorn::Core
