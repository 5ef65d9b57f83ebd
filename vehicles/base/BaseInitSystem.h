// The root component of every spawned vehicle (ground vehicle or aircraft): its name, team, owner's name and
// role, the ammunition counts the spawner chose, and the loaded / destroyed callbacks. Everything else finds a
// vehicle through it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/state/TeamManager.h"
#include "vehicles/base/InstanceNetType.h"

#include <string>
#include <vector>

namespace Engine {
class Rigidbody;
}  // namespace Engine

namespace Halvorn::Core {

class BasePlayerState;

class BaseInitSystem : public Engine::Component {
public:
    static constexpr int mapBoundary = 26;  // not used by the vehicle code

    // The vehicle's hit-point component, set by the assembly.
    Engine::Ref<BasePlayerState> basePlayerState;
    // Raised once at the very end of the assembly.
    Engine::Event<> onVehicleLoaded;
    // Raised by the state component when the vehicle dies.
    Engine::Event<> onVehicleDestroyed;
    // Raised when the vehicle's entity is destroyed.
    Engine::Event<> onGameObjectDestroyed;
    // Catalogue and bundle name of the vehicle.
    std::string VehicleName = "Null";
    TeamManager::Team ownerTeam = TeamManager::Team::none;
    // Owner name shown on the name tag.
    std::string PlayerName;
    bool isDestroyed = false;
    // The role; a vehicle of role None is not assembled.
    Halvorn::Core::InstanceNetType _InstanceNetType = Halvorn::Core::InstanceNetType::None;
    // Rounds per ammunition kind of the main gun (index = kind).
    std::vector<int> BulletCountList = std::vector<int>(3, 0);
    // Spawn protection wanted.
    bool hasGodMod = true;
    // The vehicle's rigid body, set by the assembly.
    Engine::Ref<Engine::Rigidbody> rig;
    // Not used by the vehicle code.
    bool enableBoundary = false;
    int boundaryTimer = 0;

    HALVORN_REFLECT(BaseInitSystem, basePlayerState, VehicleName, ownerTeam, PlayerName, isDestroyed, _InstanceNetType,
                    BulletCountList, hasGodMod, rig, enableBoundary, boundaryTimer)

    // The role under its other spelling: the same value as _InstanceNetType, for reading and writing.
    Halvorn::Core::InstanceNetType& InstanceNetType() { return _InstanceNetType; }
    Halvorn::Core::InstanceNetType InstanceNetType() const { return _InstanceNetType; }

    // Bots: GameNetWorkBotClient, GameNetWorkBotMaster, GameNetworkBotOffline.
    static bool IsBot(Halvorn::Core::InstanceNetType role);
    // The roles that get the player's camera, state, display and input: GameNetWorkOffline, GameNetworkClient.
    static bool IsLocalPlayer(Halvorn::Core::InstanceNetType role);
    // Touch controls: off while the control setting Monitor is on; otherwise on for phone and tablet builds
    // and in the development editor on macOS and Windows.
    static bool GetMobileState();
    bool IsMobile() const { return GetMobileState(); }

    // The destruction handler: raises onGameObjectDestroyed when it has subscribers. Vehicle kinds extend it
    // and call this first.
    void OnDestroy() override;
};

}  // namespace Halvorn::Core
