/*
 * Creates one aim target and hands it to each turret controller of the vehicle, so that moving a
 * single entity aims all its guns.
 */
#include "multiplayer/vehicle/NetSyncPlayerLogic.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"

namespace Halvorn::Core::MultiPlayer {

void NetSyncPlayerLogic::Initialize(std::shared_ptr<BotThinkData> data) {
    thinkData = std::move(data);
    // The target is made before the vehicle is checked, so the logic has one to move even when
    // there is no vehicle and Initialize returns early.
    Engine::Entity* target = Engine::Entity::Create("virutalTarget");
    virutalTarget = target;
    virtualGameObject = target;
    TankInitSystem* vehicle = thinkData ? thinkData->tankInitSystem.get() : nullptr;
    if (!vehicle) {
        Engine::Debug::LogError("NetSyncPlayerLogic: no vehicle to aim; its turrets keep their own target");
        return;
    }
    for (const FireSystemConfigure& gun : vehicle->vehicleComponents.fireSystemList) {
        if (gun.turretController) gun.turretController->target = target;
        if (gun.tankFire) gun.tankFire->useGravity = true;
    }
}

void NetSyncPlayerLogic::Register() {
    BotLogicRegistry::Register(kTypeName, [] { return std::make_shared<NetSyncPlayerLogic>(); });
}

}  // namespace Halvorn::Core::MultiPlayer
