// The scene's synchronised lists as the server sends them: a joining client's whole list, then changes. The
// first byte picks the list. Out-of-range indices are skipped; a list the reader built must write back whole.
#include "engine/net/NetworkIdentity.h"
#include "fuzz/FuzzSupport.h"
#include "multiplayer/net/NetMessages.h"

namespace {

using Engine::Net::NetReader;
using Engine::Net::NetWriter;

template <class T> void Run(std::span<const std::uint8_t> bytes) {
    Engine::Net::SyncList<T> list;
    int told = 0;
    list.Callback = [&](auto, int, const T&) { ++told; };
    NetReader r(bytes);
    list.ReadFull(r);
    while (r.ok() && !r.AtEnd()) list.ReadChanges(r);
    NetWriter w;
    list.WriteFull(w);
    Engine::Net::SyncList<T> copy;
    NetReader r2(w.bytes());
    copy.ReadFull(r2);
    if (!r2.ok() || !r2.AtEnd() || copy.size() != list.size()) Fuzz::Fail("a list does not read back whole");
    for (std::size_t i = 0; i < list.size(); ++i) {
        NetWriter a, b;
        list[i].Serialize(a);
        copy[i].Serialize(b);
        if (a.bytes() != b.bytes()) Fuzz::Fail("a list item changes when read back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Fuzz::QuietLog();
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    if (data[0] & 1) Run<Halvorn::Core::MultiPlayer::BuildingDamageData>(bytes);
    else Run<Halvorn::Core::MultiPlayer::TerrainDamageData>(bytes);
    return 0;
}
