/*
 * Turns the game's message bodies and list items into bytes and back. Each writer has a reader
 * that takes the same fields in the same order and widths; the wire carries no field names, so a
 * change to one side needs the same change in the other. Spawn requests hand their camouflage to
 * NetCamo, which works on the same stream. The readers here do not test for a short body: that
 * shows in the NetReader's own state afterwards.
 */
#include "multiplayer/net/NetMessages.h"

#include "foundation/state/GameDataManager.h"

namespace Halvorn::Core {

using Engine::Net::NetReader;
using Engine::Net::NetWriter;

void ChatMsg::Deserialize(NetReader& r) {
    // The line comes first on the wire, then its sender.
    chat.content = r.ReadText();
    chat.sender = r.ReadText();
}
void ChatMsg::Serialize(NetWriter& w) const {
    // Chat declares the sender first, so the order here cannot be taken from the struct.
    w.WriteString(chat.content);
    w.WriteString(chat.sender);
}

void RoomInfoMsg::Deserialize(NetReader& r) {
    // battleLength is not on the wire. Without the reset a reused message would keep its old
    // value, say 600, instead of the default -1.
    roomInfo = RoomInfo{};
    roomInfo.currentNumber = r.ReadInt32();
    roomInfo.maxNumber = r.ReadInt32();
    roomInfo.roomName = r.ReadText();
    roomInfo.mapName = r.ReadText();
    roomInfo.mode = r.ReadText();
    // The version of the sender's build, since Serialize ignores the localVersion field.
    roomInfo.localVersion = r.ReadText();
    roomInfo.modSupport = r.ReadBool();
    roomInfo.battleRank = r.ReadInt32();
    roomInfo.battleRankRange = r.ReadInt32();
}
void RoomInfoMsg::Serialize(NetWriter& w) const {
    w.WriteInt32(roomInfo.currentNumber);
    w.WriteInt32(roomInfo.maxNumber);
    w.WriteString(roomInfo.roomName);
    w.WriteString(roomInfo.mapName);
    w.WriteString(roomInfo.mode);
    w.WriteString(GameDataManager::LocalVersion);
    w.WriteBool(roomInfo.modSupport);
    w.WriteInt32(roomInfo.battleRank);
    w.WriteInt32(roomInfo.battleRankRange);
}

}  // namespace Halvorn::Core

namespace Halvorn::Core::MultiPlayer {

using Engine::Net::NetReader;
using Engine::Net::NetWriter;

void NetCamo::Serialize(NetWriter& w) const {
    w.WriteString(springCamo);
    w.WriteString(summerCamo);
    w.WriteString(winterCamo);
}
void NetCamo::Deserialize(NetReader& r) {
    springCamo = r.ReadText();
    summerCamo = r.ReadText();
    winterCamo = r.ReadText();
}

void RoomInternalInfoMsg::Deserialize(NetReader& r) {
    playerInfo = PlayerInfo{};
    conquerData = NetConquerData{};
    playerInfo.modSupport = r.ReadBool();
    playerInfo.serverModVehicles = r.ReadText();
    conquerData.battleRank = r.ReadInt32();
    conquerData.battleRankRange = r.ReadInt32();
    // The -1 for no time limit travels as a plain signed 32-bit number and needs no special case.
    conquerData.battleTimeToEnd = r.ReadInt32();
}
void RoomInternalInfoMsg::Serialize(NetWriter& w) const {
    w.WriteBool(playerInfo.modSupport);
    w.WriteString(playerInfo.serverModVehicles);
    w.WriteInt32(conquerData.battleRank);
    w.WriteInt32(conquerData.battleRankRange);
    w.WriteInt32(conquerData.battleTimeToEnd);
}

// The enum's number itself is sent, in 16 bits, so renumbering Team changes the protocol.
void TeamUpdateMsg::Deserialize(NetReader& r) { currentTeam = static_cast<TeamManager::Team>(r.ReadInt16()); }
void TeamUpdateMsg::Serialize(NetWriter& w) const { w.WriteInt16(static_cast<std::int16_t>(currentTeam)); }

void ScoreUpdateMsg::Deserialize(NetReader& r) {
    teamAScore = r.ReadInt32();
    teamBScore = r.ReadInt32();
}
void ScoreUpdateMsg::Serialize(NetWriter& w) const {
    w.WriteInt32(teamAScore);
    w.WriteInt32(teamBScore);
}

void ReqestSpawnVehicleMsg::Deserialize(NetReader& r) {
    reqestSpawnVehicle = ReqestSpawnVehicle{};
    reqestSpawnVehicle.netCamo.Deserialize(r);
    reqestSpawnVehicle.syncVehicleName = r.ReadText();
    reqestSpawnVehicle.syncNickName = r.ReadText();
    reqestSpawnVehicle.bulletList = r.ReadText();
    reqestSpawnVehicle.equipmentList = r.ReadText();
}
void ReqestSpawnVehicleMsg::Serialize(NetWriter& w) const {
    reqestSpawnVehicle.netCamo.Serialize(w);
    w.WriteString(reqestSpawnVehicle.syncVehicleName);
    w.WriteString(reqestSpawnVehicle.syncNickName);
    w.WriteString(reqestSpawnVehicle.bulletList);
    w.WriteString(reqestSpawnVehicle.equipmentList);
}

// The index is packed, and small values take one byte: index 3 with its position and range makes 1
// + 12 + 4 = 17 bytes.
void TerrainDamageData::Serialize(NetWriter& w) const {
    w.WritePackedInt32(terrainIndex);
    w.WriteVector3(damagePos);
    w.WriteFloat(range);
}
void TerrainDamageData::Deserialize(NetReader& r) {
    terrainIndex = r.ReadPackedInt32();
    damagePos = r.ReadVector3();
    range = r.ReadFloat();
}

void BuildingDamageData::Serialize(NetWriter& w) const { w.WritePackedInt32(buildingIndex); }
void BuildingDamageData::Deserialize(NetReader& r) { buildingIndex = r.ReadPackedInt32(); }

}  // namespace Halvorn::Core::MultiPlayer
