// The role of a vehicle instance of any kind (ground vehicle, aircraft), shared by the parts that only need
// to tell a player from a bot or a network copy.
#pragma once

namespace Halvorn::Core {

// The role of a vehicle instance; it decides which parts the assembly adds. Ground-vehicle spawners use 1 (the
// player's own vehicle) and 4 (bots, the garage display and other players' vehicles); the garage's aircraft
// display uses 9.
enum class InstanceNetType : int {
    None = 0,
    GameNetWorkOffline = 1,
    GameNetWorkBotClient = 2,
    GameNetWorkBotMaster = 3,
    GameNetworkBotOffline = 4,
    GameNetwork = 5,
    GameNetworkMaster = 6,
    GameNetworkOthers = 7,
    GameNetworkClient = 8,
    Garage = 9,
};

}  // namespace Halvorn::Core
