// Registration of the ground vehicles' records and components by name. The vehicle records are checked as
// they load, so a bad index or count refuses the asset with its field named instead of reaching the parts.
#include "vehicles/VehiclesTypes.h"

#include "engine/assets/DataAssetRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistration.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleDataValidator.h"
#include "vehicles/assembly/VehicleEngineSoundData.h"
#include "vehicles/assembly/VehicleExternalTextData.h"
#include "vehicles/assembly/VehicleExternalTextDataManager.h"
#include "vehicles/assembly/VehicleRemoveManagerModule.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/assembly/VehicleTrackData.h"
#include "vehicles/assembly/WheelOverrideManager.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/BulletSound.h"
#include "vehicles/ballistics/BulletVFX.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/marks/DamageStickManager.h"
#include "vehicles/marks/VehicleDamageStickManager.h"
#include "vehicles/terrain/TerrainManager.h"
#include "vehicles/buffs/BuffData.h"
#include "vehicles/buffs/EquipmentBuffManager.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/drive/TankTracksController.h"
#include "vehicles/skidmarks/Skidmarks.h"
#include "vehicles/skidmarks/WheelSkidmarks.h"
#include "vehicles/sound/EngineSoundModule.h"
#include "vehicles/state/VehicleState.h"
#include "vehicles/fire/TankFireActionData.h"
#include "vehicles/fire/TurretActionData.h"

namespace Halvorn::Core {

namespace {

// Like Engine::RegisterDataAsset, with the record's load-time check after its fields are read.
template <class T>
void RegisterCheckedDataAsset(const std::string& type) {
    // The registry receives two functions under the type name: one makes a default T, the other
    // fills it from JSON and returns the error text. Both are built for the exact T, so each
    // concrete record type needs its own registration.
    Engine::DataAssetRegistry::Register(
        type, [] { return std::make_shared<T>(); },
        [](Engine::DataAsset& asset, std::string_view json, Engine::JsonResolver* resolver) -> std::string {
            // The cast is not checked at run time. It holds only while the asset passed in was
            // made by the factory above for the same type name.
            T& record = static_cast<T&>(asset);
            Engine::Json::Result read = Engine::Json::FromJsonOverwrite(json, record, resolver);
            // A failed read returns its own error at once, so the validator only sees records
            // whose fields were read. Broken JSON is thus reported as a read error, while readable
            // JSON with an out-of-range index gets as far as the check below.
            if (!read.ok) return read.error;
            // The call is resolved for T at compile time, so a record type can be registered
            // through this template only if VehicleDataValidator has a Check that accepts it.
            return VehicleDataValidator::Check(record);
        });
}

}  // namespace

// The strings are the names content uses, and they are independent of the C++ class names:
// renaming a class leaves its string as it was, while changing a string breaks content that still
// uses the old one.
void RegisterVehiclesTypes() {
    RegisterCheckedDataAsset<VehicleTextData>("VehicleTextData");
    RegisterCheckedDataAsset<VehicleExternalTextData>("VehicleExternalTextData");
    RegisterCheckedDataAsset<VehicleTrackData>("VehicleTrackData");
    // Plain registration does not go through the template above, so VehicleDataValidator is not
    // called from here for these three records. One that gains a field needing a range check has
    // to move to the checked form as well.
    Engine::RegisterDataAsset<VehicleEngineSoundData>("VehicleEngineSoundData");
    Engine::RegisterDataAsset<BulletVFX>("BulletVFX");
    Engine::RegisterDataAsset<BulletSound>("BulletSound");
    // Each kind of shell is registered as its own class because the factory builds exactly that
    // class. Code that later casts a loaded record to, say, ATGMBullet depends on it.
    RegisterCheckedDataAsset<PenetrateBullet>("PenetrateBullet");
    RegisterCheckedDataAsset<HEATBullet>("HEATBullet");
    RegisterCheckedDataAsset<ExplosionBullet>("ExplosionBullet");
    RegisterCheckedDataAsset<ATGMBullet>("ATGMBullet");
    RegisterCheckedDataAsset<Bomb>("Bomb");
    RegisterCheckedDataAsset<TwinFireActionData>("TwinFireActionData");
    Engine::RegisterDataAsset<TDTurretAction>("TDTurretAction");
    Engine::RegisterDataAsset<StrvTurretAction>("StrvTurretAction");
    Engine::RegisterDataAsset<SPGTurretAction>("SPGTurretAction");
    RegisterCheckedDataAsset<EquipmentBuffData>("EquipmentBuffData");

    // Components go through a separate registration from data records and get no load-time check
    // here.
    Engine::RegisterComponent<VehicleComponentsReferenceManager>("VehicleComponentsReferenceManager");
    Engine::RegisterComponent<HitBox>("HitBox");
    Engine::RegisterComponent<Identity>("Identity");
    Engine::RegisterComponent<TerrainManager>("TerrainManager");
    Engine::RegisterComponent<DamageStickManager>("DamageStickManager");
    Engine::RegisterComponent<VehicleDamageStickManager>("VehicleDamageStickManager");
    Engine::RegisterComponent<VehicleRemoveManagerModule>("VehicleRemoveManagerModule");
    Engine::RegisterComponent<VehicleExternalTextDataManager>("VehicleExternalTextDataManager");
    Engine::RegisterComponent<WheelOverrideManager>("WheelOverrideManager");
    Engine::RegisterComponent<EquipmentBuffManager>("EquipmentBuffManager");
    Engine::RegisterComponent<TankTracksController>("TankTracksController");
    Engine::RegisterComponent<PlayerTracksController>("PlayerTracksController");
    Engine::RegisterComponent<EngineSoundModule>("EngineSoundModule");
    Engine::RegisterComponent<VehicleState>("VehicleState");
    Engine::RegisterComponent<Skidmarks>("Skidmarks");
    Engine::RegisterComponent<WheelSkidmarks>("WheelSkidmarks");

    // These functions are defined by the parts themselves; RegisterAssemblyTypes, for example,
    // adds TankInitSystem from its own source file. The calls are explicit, so a new part needs
    // both a declaration in the header and a call here before its names are registered by this
    // function.
    RegisterGunTypes();
    RegisterLayingTypes();
    RegisterLookTypes();
    RegisterTrackTypes();
    RegisterBotTypes();
    RegisterAssemblyTypes();
    RegisterCameraTypes();
    RegisterSightDrawingTypes();
    RegisterPlayerTypes();
}

}  // namespace Halvorn::Core
