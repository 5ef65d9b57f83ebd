// The networked vehicle's state as the server sends it: the first byte picks a joining client's full state or
// an update behind its change mask. What the reader accepts must write back and read back to the same values.
#include "fuzz/FuzzSupport.h"
#include "multiplayer/net/NetPlayerState.h"

using Halvorn::Core::MultiPlayer::NetPlayerSyncState;
using Engine::Net::NetReader;
using Engine::Net::NetWriter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Fuzz::QuietLog();
    const bool initial = data[0] & 1;
    NetPlayerSyncState s;
    NetReader r({data + 1, size - 1});
    const std::uint64_t mask = s.fields.Read(r, initial);
    if (!r.ok()) return 0;
    if (mask & ~s.fields.allBits()) Fuzz::Fail("a mask beyond the variables was accepted");
    NetWriter once;
    s.fields.Write(once, initial, mask);
    if (!once.ok()) Fuzz::Fail("a state that was read cannot be written");
    NetPlayerSyncState back;
    NetReader r2(once.bytes());
    if (back.fields.Read(r2, initial) != mask || !r2.ok() || !r2.AtEnd()) Fuzz::Fail("a written state does not read back");
    NetWriter twice;
    back.fields.Write(twice, initial, mask);
    if (twice.bytes() != once.bytes()) Fuzz::Fail("a state changes when read back");
    return 0;
}
