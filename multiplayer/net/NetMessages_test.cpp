// Every message body, argument list and list item of the network game, byte for byte, and read back.
#include "multiplayer/net/NetMessages.h"

#include "foundation/state/GameDataManager.h"

#include <gtest/gtest.h>

namespace Halvorn::Core::MultiPlayer {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Engine::Net::NetReader;
using Engine::Net::NetWriter;

// Gives the body alone, without a message envelope. Anything with a const Serialize fits:
// messages, argument lists and list items.
template <class M> Bytes Encode(const M& m) {
    NetWriter w;
    m.Serialize(w);
    EXPECT_TRUE(w.ok());
    return w.bytes();
}

// Besides reading without error, the reader must use up the whole body, which catches a field that
// Serialize writes and Deserialize forgets. The expectations are not fatal, so the value comes
// back even after a failure.
template <class M> M Decode(const Bytes& b) {
    M m;
    NetReader r(b);
    m.Deserialize(r);
    EXPECT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(r.AtEnd());
    return m;
}

// A present string as written: 1, its 16-bit count, its bytes.
Bytes Str(const std::string& s) {
    // The count goes low byte first: "T-26" becomes 1, 4, 0 and its four characters. Lengths above
    // 65,535 do not fit.
    Bytes b{1, static_cast<std::uint8_t>(s.size()), static_cast<std::uint8_t>(s.size() >> 8)};
    b.insert(b.end(), s.begin(), s.end());
    return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Low byte first. The unsigned copy makes the shifts plain bit moves for negative values too: -1
// gives four 0xFF bytes, 600 gives 0x58, 0x02, 0, 0.
Bytes I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

TEST(NetMessages, ChatWritesTheLineBeforeItsSender) {
    ChatMsg m;
    m.chat.sender = "Server";
    m.chat.content = "hi";
    // Written out by hand and not with Str, so the string layout that Str assumes is pinned here
    // on its own.
    const Bytes expect = {0x01, 0x02, 0x00, 0x68, 0x69, 0x01, 0x06, 0x00, 0x53, 0x65, 0x72, 0x76, 0x65, 0x72};
    EXPECT_EQ(Encode(m), expect);
    const auto back = Decode<ChatMsg>(expect);
    EXPECT_EQ(back.chat.sender, "Server");
    EXPECT_EQ(back.chat.content, "hi");
}

TEST(NetMessages, RoomInfoCarriesThisBuildsVersionAndKeepsTheMatchLength) {
    RoomInfoMsg m;
    m.roomInfo.currentNumber = 3;
    m.roomInfo.maxNumber = 8;
    m.roomInfo.roomName = "R";
    m.roomInfo.mapName = "Desert";
    m.roomInfo.mode = "Conquer";
    m.roomInfo.localVersion = "";  // an empty record version still sends the build's own
    m.roomInfo.modSupport = true;
    m.roomInfo.battleRank = 4;
    m.roomInfo.battleRankRange = 1;
    m.roomInfo.battleLength = 600;
    const Bytes expect = Cat({I32(3), I32(8), Str("R"), Str("Desert"), Str("Conquer"),
                              Str(GameDataManager::LocalVersion), {1}, I32(4), I32(1)});
    EXPECT_EQ(Encode(m), expect);
    const auto back = Decode<RoomInfoMsg>(expect);
    EXPECT_EQ(back.roomInfo.localVersion, GameDataManager::LocalVersion);
    EXPECT_EQ(back.roomInfo.battleLength, -1) << "the match length is never sent";
    EXPECT_EQ(back.roomInfo.maxNumber, 8);
    EXPECT_TRUE(back.roomInfo.modSupport);
}

TEST(NetMessages, RoomInternalInfo) {
    RoomInternalInfoMsg m;
    m.playerInfo.modSupport = false;
    m.playerInfo.serverModVehicles = "{\"Items\":[]}";
    m.conquerData = {6, 3, -1};
    const Bytes expect = Cat({{0}, Str("{\"Items\":[]}"), I32(6), I32(3), I32(-1)});
    EXPECT_EQ(Encode(m), expect);
    const auto back = Decode<RoomInternalInfoMsg>(expect);
    EXPECT_EQ(back.playerInfo.serverModVehicles, "{\"Items\":[]}");
    EXPECT_EQ(back.conquerData.battleRank, 6);
    EXPECT_EQ(back.conquerData.battleTimeToEnd, -1);
}

TEST(NetMessages, TeamAndScore) {
    TeamUpdateMsg t;
    t.currentTeam = TeamManager::Team::blue;
    // The number of blue is 1, low byte first; none is 2 and not 0, so an all-zero body does not
    // mean no team.
    EXPECT_EQ(Encode(t), (Bytes{1, 0}));
    EXPECT_EQ(Decode<TeamUpdateMsg>({2, 0}).currentTeam, TeamManager::Team::none);

    ScoreUpdateMsg s;
    s.teamAScore = 5;
    s.teamBScore = 3;
    EXPECT_EQ(Encode(s), (Bytes{5, 0, 0, 0, 3, 0, 0, 0}));
    const auto back = Decode<ScoreUpdateMsg>({5, 0, 0, 0, 3, 0, 0, 0});
    EXPECT_EQ(back.teamAScore, 5);
    EXPECT_EQ(back.teamBScore, 3);
}

TEST(NetMessages, SpawnRequestCamoFirst) {
    ReqestSpawnVehicleMsg m;
    // Three different values, so a swapped season would show. The unset summer camouflage travels
    // as the text "undefined" and not as an absent string.
    m.reqestSpawnVehicle.netCamo = {"A", "undefined", "C"};
    m.reqestSpawnVehicle.syncVehicleName = "T-26";
    m.reqestSpawnVehicle.syncNickName = "nick";
    m.reqestSpawnVehicle.bulletList = "{\"Items\":[10,5]}";
    m.reqestSpawnVehicle.equipmentList = "{\"Items\":[\"x\"]}";
    const Bytes expect = Cat({Str("A"), Str("undefined"), Str("C"), Str("T-26"), Str("nick"),
                              Str("{\"Items\":[10,5]}"), Str("{\"Items\":[\"x\"]}")});
    EXPECT_EQ(Encode(m), expect);
    const auto back = Decode<ReqestSpawnVehicleMsg>(expect);
    EXPECT_EQ(back.reqestSpawnVehicle.netCamo, m.reqestSpawnVehicle.netCamo);
    EXPECT_EQ(back.reqestSpawnVehicle.syncVehicleName, "T-26");
    EXPECT_EQ(back.reqestSpawnVehicle.equipmentList, "{\"Items\":[\"x\"]}");
}

TEST(NetMessages, SignalsHaveEmptyBodies) {
    EXPECT_TRUE(Encode(RespawnVehicleMsg{}).empty());
    EXPECT_TRUE(Encode(MatchEndMsg{}).empty());
}

TEST(NetMessages, ShortBodiesFailTheReader) {
    const Bytes full = Encode([] {
        RoomInfoMsg m;
        return m;
    }());
    // Cuts the body at each length from empty to one byte short. Deserialize reads on after the
    // first failed read, so the reader has to remember its error until the end.
    for (std::size_t n = 0; n < full.size(); ++n) {
        RoomInfoMsg m;
        NetReader r(std::span(full.data(), n));
        m.Deserialize(r);
        EXPECT_FALSE(r.ok()) << "cut at " << n;
    }
}

TEST(NetMessages, CallArgumentsAndListItems) {
    // Packed ints are zig-zagged first, v >= 0 to 2v and negative v to -2v - 1: 80 becomes 160
    // (0xA0) and -1 becomes 1. The 1.0f follows low byte first.
    EXPECT_EQ(Encode(RpcOnDamagedArgs(PackedInt{80}, PackedInt{-1}, Engine::Vector3(1.0f, 0.0f, 0.0f))),
              (Bytes{0xA0, 0x01, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0}));
    // 241 zig-zags to 482, too large for one byte: 0xF1 leads, and 482 - 240 = 242 (0xF2) follows.
    EXPECT_EQ(Encode(CmdUserFireArgs(PackedInt{241})), (Bytes{0xF1, 0xF2}));
    EXPECT_EQ(Encode(CmdStrvUserToggleStateArgs(true)), (Bytes{1}));
    EXPECT_EQ(Encode(CmdUserMoveInputArgs(1.0f, -1.0f)), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0x80, 0xBF}));
    EXPECT_TRUE(Encode(RpcOnTFDestroyedArgs()).empty());
    const auto dmg = Decode<RpcOnTFDamagedArgs>({0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F});
    EXPECT_EQ(std::get<0>(dmg.values).value, 1);
    EXPECT_EQ(std::get<1>(dmg.values).z, 1.0f);

    TerrainDamageData t{3, {0.0f, 0.0f, 0.0f}, 2.0f};
    EXPECT_EQ(Encode(t), (Bytes{0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}));
    EXPECT_EQ(Decode<TerrainDamageData>(Encode(t)), t);
    EXPECT_EQ(Encode(BuildingDamageData{-1}), (Bytes{0x01}));
}

}  // namespace
}  // namespace Halvorn::Core::MultiPlayer

#include "multiplayer/net/NetPlayerState.h"

namespace Halvorn::Core::MultiPlayer {
namespace {

TEST(NetPlayerState, VariablesTravelInBitOrderBehindTheMask) {
    NetPlayerSyncState s;
    // Fourteen variables, one bit each.
    EXPECT_EQ(s.fields.allBits(), 0x3FFFu);
    s.syncHP = 80;
    NetWriter w;
    s.fields.Write(w, false, 0x100);
    // Mask 0x100 is 256, sent as 0xF1 and then 256 - 240 = 16.
    EXPECT_EQ(w.bytes(), (Bytes{0xF1, 0x10, 0xA0})) << "mask 0x100 packed, then 80 zig-zagged";

    // The assignments run in another order than the bits: the nick name has 0x200, the camouflage
    // 0x1000 and the state 0x2000, and that is how they are written. syncHP still holds 80 but
    // stays out, as its bit is not in the mask passed.
    s.syncCamo = {"a", "b", "c"};
    s.strvState = true;
    s.syncNickName = "n";
    NetWriter d;
    s.fields.Write(d, false, 0x1000 | 0x2000 | 0x200);  // mask 12800: 249, then 12800 - 2288 high byte first
    EXPECT_EQ(d.bytes(), Cat({{0xF9, 0x29, 0x10}, Str("n"), Str("a"), Str("b"), Str("c"), {1}}));

    NetWriter full;
    // With true the mask argument of 0 does not matter: all variables are written, and Read
    // returns the bits of those it filled.
    s.fields.Write(full, true, 0);
    NetPlayerSyncState back;
    NetReader r(full.bytes());
    EXPECT_EQ(back.fields.Read(r, true), 0x3FFFu);
    EXPECT_TRUE(r.ok() && r.AtEnd());
    EXPECT_EQ(back.syncHP, 80);
    EXPECT_EQ(back.syncCamo, s.syncCamo);
    EXPECT_TRUE(back.strvState);
}

}  // namespace
}  // namespace Halvorn::Core::MultiPlayer
