// A message of the networking layer: a body its class writes and reads itself, field by field, sent under the
// type id it is registered with.
#pragma once

#include "engine/net/NetCodec.h"

#include <cstdint>

namespace Engine::Net {

// Message type ids. The layer's own traffic uses the ids below kFirstGameMessage; the game numbers its own
// messages from there on.
using MessageType = std::uint16_t;

enum LayerMessage : MessageType {
    kMsgHello = 1,        // client to server: the handshake that makes the connection live
    kMsgWelcome = 2,      // server to client: the connection's id
    kMsgPing = 3,         // keep-alive, either way
    kMsgReady = 4,        // client to server: spawn the world for me
    kMsgAddPlayer = 5,    // client to server: add my player
    kMsgSpawn = 6,        // server to client: a networked object and its full state
    kMsgDestroy = 7,      // server to client
    kMsgObjectUpdate = 8, // server to client: changed variables of one object
    kMsgListChange = 9,   // server to client: changes of one synchronised list
    kMsgCommand = 10,     // owner to server
    kMsgRemoteCall = 11,  // server to client
    kMsgSpawnFinished = 12,  // server to client: every object that lived at readiness has been sent
    kFirstGameMessage = 32,
};

class MessageBase {
public:
    virtual ~MessageBase() = default;
    virtual void Deserialize(NetReader& reader) {}
    virtual void Serialize(NetWriter& writer) const {}
};

}  // namespace Engine::Net
