// The network game's own messages, the records they carry, the argument lists of the networked vehicle's
// commands and remote calls, and the items of the scene's synchronised lists, in their wire order.
#pragma once

#include "engine/net/NetMessage.h"
#include "foundation/state/TeamManager.h"

#include <string>
#include <tuple>

namespace Halvorn::Core {

struct Chat {
    std::string sender;   // the sender's nick name, or "Server"
    std::string content;  // the line
};

struct RoomInfo {
    int currentNumber = 0;
    int maxNumber = 12;
    std::string roomName = "Default";
    std::string mapName = "Desert";
    std::string mode = "Conquer";
    std::string localVersion;
    bool modSupport = false;
    int battleRank = 5;
    int battleRankRange = 2;
    int battleLength = -1;  // match length in seconds, -1 for no time limit; stays with the server
};

// Ids of the game's messages on the wire.
enum GameMessage : Engine::Net::MessageType {
    kMsgRoomInfo = Engine::Net::kFirstGameMessage,
    kMsgRoomInternalInfo,
    kMsgChat,
    kMsgTeamUpdate,
    kMsgScoreUpdate,
    kMsgReqestSpawnVehicle,
    kMsgRespawnVehicle,
    kMsgMatchEnd,
};

class ChatMsg : public Engine::Net::MessageBase {
public:
    Chat chat;
    void Deserialize(Engine::Net::NetReader& r) override;
    void Serialize(Engine::Net::NetWriter& w) const override;
};

class RoomInfoMsg : public Engine::Net::MessageBase {
public:
    RoomInfo roomInfo;
    void Deserialize(Engine::Net::NetReader& r) override;
    // The version written is always this build's own, whatever roomInfo.localVersion holds.
    void Serialize(Engine::Net::NetWriter& w) const override;
};

}  // namespace Halvorn::Core

namespace Halvorn::Core::MultiPlayer {

struct PlayerInfo {
    bool modSupport = false;
    std::string serverModVehicles;  // JSON {"Items":[names]} of the mod vehicles the server allows
};

struct NetConquerData {
    int battleRank = 5;
    int battleRankRange = 2;
    int battleTimeToEnd = -1;  // seconds left, -1 for no time limit
};

struct NetCamo {
    std::string springCamo = "undefined";
    std::string summerCamo = "undefined";
    std::string winterCamo = "undefined";
    bool operator==(const NetCamo&) const = default;
    void Serialize(Engine::Net::NetWriter& w) const;
    void Deserialize(Engine::Net::NetReader& r);
};

struct ReqestSpawnVehicle {
    NetCamo netCamo;
    std::string syncVehicleName;
    std::string syncNickName;
    std::string bulletList;     // JSON {"Items":[rounds per slot]}
    std::string equipmentList;  // JSON {"Items":[equipment names]}
};

class RoomInternalInfoMsg : public Engine::Net::MessageBase {
public:
    PlayerInfo playerInfo;
    NetConquerData conquerData;
    void Deserialize(Engine::Net::NetReader& r) override;
    void Serialize(Engine::Net::NetWriter& w) const override;
};

class TeamUpdateMsg : public Engine::Net::MessageBase {
public:
    TeamManager::Team currentTeam = TeamManager::Team::none;
    void Deserialize(Engine::Net::NetReader& r) override;
    void Serialize(Engine::Net::NetWriter& w) const override;
};

class ScoreUpdateMsg : public Engine::Net::MessageBase {
public:
    int teamAScore = 0;
    int teamBScore = 0;
    void Deserialize(Engine::Net::NetReader& r) override;
    void Serialize(Engine::Net::NetWriter& w) const override;
};

class ReqestSpawnVehicleMsg : public Engine::Net::MessageBase {
public:
    ReqestSpawnVehicle reqestSpawnVehicle;
    void Deserialize(Engine::Net::NetReader& r) override;
    void Serialize(Engine::Net::NetWriter& w) const override;
};

// The envelope alone is the signal.
class RespawnVehicleMsg : public Engine::Net::MessageBase {};
class MatchEndMsg : public Engine::Net::MessageBase {};

// Items of the scene's synchronised lists.
struct TerrainDamageData {
    int terrainIndex = 0;
    Engine::Vector3 damagePos{0.0f};
    float range = 0.0f;
    bool operator==(const TerrainDamageData&) const = default;
    void Serialize(Engine::Net::NetWriter& w) const;
    void Deserialize(Engine::Net::NetReader& r);
};

struct BuildingDamageData {
    int buildingIndex = 0;
    bool operator==(const BuildingDamageData&) const = default;
    void Serialize(Engine::Net::NetWriter& w) const;
    void Deserialize(Engine::Net::NetReader& r);
};

// An int of a command or remote call: written packed.
struct PackedInt {
    int value = 0;
    bool operator==(const PackedInt&) const = default;
};

// The argument list of one command or remote call, in wire order.
template <class... T> struct CallArgs {
    std::tuple<T...> values;
    CallArgs() = default;
    explicit CallArgs(T... v) requires(sizeof...(T) > 0) : values(v...) {}
    void Serialize(Engine::Net::NetWriter& w) const {
        std::apply([&](const auto&... v) { (WriteArg(w, v), ...); }, values);
    }
    void Deserialize(Engine::Net::NetReader& r) {
        std::apply([&](auto&... v) { (ReadArg(r, v), ...); }, values);
    }

private:
    static void WriteArg(Engine::Net::NetWriter& w, float v) { w.WriteFloat(v); }
    static void WriteArg(Engine::Net::NetWriter& w, bool v) { w.WriteBool(v); }
    static void WriteArg(Engine::Net::NetWriter& w, PackedInt v) { w.WritePackedInt32(v.value); }
    static void WriteArg(Engine::Net::NetWriter& w, const Engine::Vector3& v) { w.WriteVector3(v); }
    static void ReadArg(Engine::Net::NetReader& r, float& v) { v = r.ReadFloat(); }
    static void ReadArg(Engine::Net::NetReader& r, bool& v) { v = r.ReadBool(); }
    static void ReadArg(Engine::Net::NetReader& r, PackedInt& v) { v.value = r.ReadPackedInt32(); }
    static void ReadArg(Engine::Net::NetReader& r, Engine::Vector3& v) { v = r.ReadVector3(); }
};

// Commands of the networked vehicle (owner to server).
using CmdUserMoveInputArgs = CallArgs<float, float>;          // accelerate, steer
using CmdUserTurretInputArgs = CallArgs<Engine::Vector3>;     // aim target position
using CmdUserFireArgs = CallArgs<PackedInt>;                  // fire-system index
using CmdUserToggleBulletIDArgs = CallArgs<PackedInt>;        // ammunition index
using CmdUserAbandonArgs = CallArgs<>;
using CmdStrvUserToggleStateArgs = CallArgs<bool>;            // state
// Remote calls of the networked vehicle (server to every client).
using RpcOnToggleBulletIDArgs = CallArgs<PackedInt>;                        // ammunition index
using RpcOnFiredArgs = CallArgs<PackedInt>;                                 // fire-system index
using RpcOnDamagedArgs = CallArgs<PackedInt, PackedInt, Engine::Vector3>;   // hit points left, damage, hit position
using RpcOnTFDamagedArgs = CallArgs<PackedInt, Engine::Vector3>;            // damage dealt, hit position
using RpcOnTFBlockedDamageArgs = CallArgs<PackedInt>;                       // damage blocked
using RpcOnTFOnNotPiercedArgs = CallArgs<PackedInt>;                        // armour value
using RpcOnTFOnOnRicochetArgs = CallArgs<>;
using RpcOnTFDestroyedArgs = CallArgs<>;
using RpcOnRemoteStrvToggleStateArgs = CallArgs<bool>;                      // state

}  // namespace Halvorn::Core::MultiPlayer
