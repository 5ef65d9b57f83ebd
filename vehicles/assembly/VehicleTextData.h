// A ground vehicle's data asset (the first asset of its "data" bundle): drive, main gun, extra guns, main turret
// and state parameters. The assembly works on a copy per vehicle.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"
#include "vehicles/drive/PlayerTankControllerParameter.h"
#include "vehicles/fire/MouseTurretParameter.h"
#include "vehicles/fire/TankFireParameter.h"
#include "vehicles/player/PlayerStateParameter.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

// One extra gun: its gun and turret parameters. The paths and offsets are authoring values the game does not
// read; the gun's transforms come from the model's mutiTurretTrans entry at the same index.
struct FireSystemData {
    std::string turretPath;
    std::string gunPath;
    std::string dymPath;
    float ffPointOffSet = 0.0f;
    float effectStartOffSet = 0.0f;
    Engine::Vector3 gunFollowerOffSet{0.0f};
    Engine::Vector3 turretFollowerOffSet{0.0f};
    TankFireParameter tankFireParameter;
    MouseTurretParameter turretParameter;

    HALVORN_REFLECT(FireSystemData, turretPath, gunPath, dymPath, ffPointOffSet, effectStartOffSet, gunFollowerOffSet,
                    turretFollowerOffSet, tankFireParameter, turretParameter)
};

class VehicleTextData : public Engine::DataAsset {
public:
    std::string AssetName = "VehicleNameTextData";
    PlayerTankControllerParameter PTCParameter;
    // The main gun.
    TankFireParameter TFParameter;
    // Authoring flag; not read by the game.
    bool ExtraTF = false;
    // One entry per extra gun, in the order of the model's mutiTurretTrans.
    std::vector<FireSystemData> MultiFireSystemData;
    // The main turret.
    MouseTurretParameter MTParameter;
    PlayerStateParameter PSParameter;

    HALVORN_REFLECT(VehicleTextData, AssetName, PTCParameter, TFParameter, ExtraTF, MultiFireSystemData, MTParameter,
                    PSParameter)

    // A new record with the same values (the assets it names are shared, not copied), so one vehicle's
    // changes never reach the bundle's asset or another vehicle.
    std::shared_ptr<VehicleTextData> Clone() const;
};

}  // namespace Halvorn::Core
