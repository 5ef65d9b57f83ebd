// The bodies of the network game's messages and call argument lists as a peer may send them. The first byte
// picks the kind. A body the reader accepts must write again, and what it writes must read back to itself.
#include "fuzz/FuzzSupport.h"
#include "multiplayer/net/NetMessages.h"

namespace {

using namespace Halvorn::Core;
using namespace Halvorn::Core::MultiPlayer;
using Engine::Net::NetReader;
using Engine::Net::NetWriter;

template <class M> void RoundTrip(std::span<const std::uint8_t> bytes) {
    M m;
    NetReader r(bytes);
    m.Deserialize(r);
    if (!r.ok()) return;
    NetWriter once;
    m.Serialize(once);
    if (!once.ok()) Fuzz::Fail("a body that was read cannot be written");
    M again;
    NetReader r2(once.bytes());
    again.Deserialize(r2);
    if (!r2.ok() || !r2.AtEnd()) Fuzz::Fail("a written body does not read back whole: " + r2.error());
    NetWriter twice;
    again.Serialize(twice);
    if (twice.bytes() != once.bytes()) Fuzz::Fail("a body changes when read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Fuzz::QuietLog();
    const std::span<const std::uint8_t> body(data + 1, size - 1);
    switch (data[0] % 14) {
        case 0: RoundTrip<RoomInfoMsg>(body); break;
        case 1: RoundTrip<RoomInternalInfoMsg>(body); break;
        case 2: RoundTrip<ChatMsg>(body); break;
        case 3: RoundTrip<TeamUpdateMsg>(body); break;
        case 4: RoundTrip<ScoreUpdateMsg>(body); break;
        case 5: RoundTrip<ReqestSpawnVehicleMsg>(body); break;
        case 6: RoundTrip<RespawnVehicleMsg>(body); break;
        case 7: RoundTrip<MatchEndMsg>(body); break;
        case 8: RoundTrip<CmdUserMoveInputArgs>(body); break;
        case 9: RoundTrip<CmdUserTurretInputArgs>(body); break;
        case 10: RoundTrip<RpcOnDamagedArgs>(body); break;
        case 11: RoundTrip<RpcOnTFDamagedArgs>(body); break;
        case 12: RoundTrip<CmdStrvUserToggleStateArgs>(body); break;
        default: RoundTrip<RpcOnFiredArgs>(body); break;
    }
    return 0;
}
