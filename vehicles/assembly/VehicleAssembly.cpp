// The assembly steps shared by the vehicle kinds.
#include "vehicles/assembly/VehicleAssembly.h"

#include "engine/assets/Asset.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/bundles/AssetRequestTask.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/mods/ScriptableModManager.h"
#include "foundation/state/GameEventManager.h"
#include "vehicles/assembly/VehicleExternalTextData.h"
#include "vehicles/assembly/VehicleExternalTextDataManager.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/buffs/BuffData.h"
#include "vehicles/buffs/BuffManager.h"
#include "vehicles/identity/Identity.h"

namespace Halvorn::Core::VehicleAssembly {

namespace {

// Wraps the caller's handler in a guard and queues the request. The asset is handed on without
// being examined, so judging it is left to the handler.
void Request(BaseInitSystem& vehicle, const std::string& bundle, const std::string& variant, AssetHandler onLoaded) {
    AssetRequestTask task;
    task.SetAssetBundleName(bundle, variant);
    // The callback can run after this function has returned, so it keeps a Ref and its own moved
    // handler instead of the references passed in.
    Engine::Ref<BaseInitSystem> self(&vehicle);
    task.onAssetLoaded = [self, onLoaded = std::move(onLoaded)](Engine::AssetPtr asset) {
        // Tested on arrival rather than at the request, and it also turns away a vehicle that
        // still exists but has begun its destruction.
        if (self && !self->entity()->isDestroying()) onLoaded(asset);
    };
    // The task is moved away here, so its name and callback have to be set before this line.
    AssetBundleManager::LoadAssetFromAssetBundle(std::move(task));
}

}  // namespace

void RequestData(BaseInitSystem& vehicle, AssetHandler onLoaded) {
    Request(vehicle, vehicle.VehicleName, "data", std::move(onLoaded));
}

void RequestModel(BaseInitSystem& vehicle, AssetHandler onLoaded) {
    Request(vehicle, vehicle.VehicleName + "_pre", AssetBundleManager::vehicleABVariant, std::move(onLoaded));
}

void ApplyModOverrides(const std::string& vehicleName, VehicleTextData& data) {
    // With no manager, or no entry under this name, data keeps the values it came with.
    if (VehicleExternalTextDataManager::Instance)
        if (auto over = VehicleExternalTextDataManager::Instance->GetVehicleData(vehicleName)) over->ApplyTo(data);
}

void MountEquipment(BuffManager& buffs, const std::vector<std::shared_ptr<EquipmentBuffData>>& equipment,
                    VehicleTextData& data) {
    for (const auto& item : equipment)
        if (item) buffs.AddEquipmentBuff(item);
    // Runs once the whole list is in; the coefficients go into data only after that.
    buffs.Initialize();
    buffs.ApplyToVehicleData(data);
}

void InitIdentity(const BaseInitSystem& vehicle, Identity& identity, InstanceNetType role, VehicleInfo::Type kind,
                  int hitPoints) {
    identity.Init(vehicle.ownerTeam, role, kind);
    // VehicleName serves as localization key here and as bundle name in the requests, so changing
    // it affects both.
    identity.SetOwnerInfo(vehicle.PlayerName, uGUI_Localsize::GetContent(vehicle.VehicleName), hitPoints);
}

void InitializeHitBoxes(BaseInitSystem& vehicle, const std::vector<HitBox*>& boxes,
                        std::vector<Engine::Ref<HitBox>>& kept) {
    for (HitBox* box : boxes) {
        // The list must hold no null entries. A second call with the same boxes would append them
        // to kept again.
        box->Initialized(&vehicle);
        kept.push_back(box);
    }
}

void AnnounceSpawned(BaseInitSystem& vehicle) {
    // Read before any subscriber runs, so the second event does not depend on what the first one's
    // subscribers did to the vehicle.
    const int instanceId = vehicle.entity()->GetInstanceID();
    if (GameEventManager::onNewVehicleSpawned.HasSubscribers()) GameEventManager::onNewVehicleSpawned.Invoke(&vehicle);
    if (ScriptableModManager::OnVehicleLoaded.HasSubscribers()) ScriptableModManager::OnVehicleLoaded.Invoke(instanceId);
}

void AnnounceLoaded(BaseInitSystem& vehicle) {
    if (vehicle.onVehicleLoaded.HasSubscribers()) vehicle.onVehicleLoaded.Invoke();
}

}  // namespace Halvorn::Core::VehicleAssembly
