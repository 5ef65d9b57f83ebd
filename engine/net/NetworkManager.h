// The client/server networking layer: TCP on one reliable, ordered channel, a host being a server plus its own
// local client (an in-process connection whose traffic still goes through the encoder), message handlers per
// type and side, networked objects spawned from templates. Everything happens inside Poll, on the main thread:
// no game object is ever touched from another thread.
#pragma once

#include "engine/core/Math.h"
#include "engine/net/NetFrame.h"
#include "engine/net/NetMessage.h"
#include "engine/net/NetworkIdentity.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Entity;
}

namespace Engine::Net {

class NetworkManager;

// One end of a connection, as the server or the client sees it.
class NetworkConnection {
public:
    int connectionId = -1;
    std::string address;  // the peer's "address:port", "localhost" for the host's own client
    bool isReady = false;
    bool isLocal = false;

    // False when the body cannot be written (a string too long) or the frame is over the cap.
    bool Send(MessageType type, const MessageBase& msg);
    bool SendBytes(MessageType type, std::span<const std::uint8_t> body);
    void Disconnect();
    bool isConnected() const;

    // The server's player object of this connection, if any.
    NetworkIdentity* playerObject = nullptr;

    struct Link;  // the byte pipe underneath (a socket, or the host's in-process pair)

private:
    friend class NetworkManager;
    std::shared_ptr<Link> link_;
    NetworkManager* manager_ = nullptr;
    FrameDecoder decoder_;
    bool handshaken_ = false;
    bool closing_ = false;
    bool isServerSide_ = false;
    std::chrono::steady_clock::time_point opened_, lastReceived_, lastSent_;
};

// A received message: its connection and a reader over its body.
struct NetworkMessage {
    NetworkConnection* conn = nullptr;
    MessageType type = 0;
    NetReader reader;
    template <class M> M ReadMessage() {
        M m;
        m.Deserialize(reader);
        return m;
    }
};
using MessageHandler = std::function<void(NetworkMessage&)>;

// The settings a game sets before it starts; hosts, ports and time-outs are never built in.
struct NetworkSettings {
    std::string networkAddress = "localhost";  // where a client connects
    int networkPort = 7777;
    std::string serverBindAddress = "0.0.0.0";  // where a server listens
    int maxConnections = 12;                   // live connections, the host's own client counted
    float idleTimeout = 10.0f;                 // seconds a peer may stay silent
    float handshakeTimeout = 5.0f;             // seconds a new connection has to complete its handshake
    float keepAliveInterval = 1.0f;            // seconds of silence after which a ping goes out
    float syncInterval = 0.05f;                // seconds between object updates
};

class NetworkManager {
public:
    NetworkManager();
    virtual ~NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    NetworkSettings settings;

    // Server plus local client. False (with a log line) when the server cannot listen.
    bool StartHost();
    bool StartServer();
    // Connects to settings.networkAddress:settings.networkPort.
    bool StartClient();
    void StopHost() { Shutdown(); }
    void StopClient();
    // Ends every connection, destroys every networked object this manager spawned, stops listening.
    void Shutdown();

    // Reads every socket, runs handlers, sends updates and keep-alives, drops silent peers.
    void Poll();
    // Polls at the start of every frame of the game loop, until switched off or destroyed.
    void PollEveryFrame(bool on);

    bool isServerActive() const { return serverActive_; }
    bool isClientActive() const { return clientActive_; }
    bool isClientConnected() const;
    bool isHost() const { return serverActive_ && clientActive_ && localClient_; }
    int listenPort() const { return listenPort_; }  // the bound port (settings.networkPort or what 0 got)

    // Handlers by message type and side; a second registration for a type replaces the first.
    void RegisterServerHandler(MessageType type, MessageHandler h) { serverHandlers_[type] = std::move(h); }
    void RegisterClientHandler(MessageType type, MessageHandler h) { clientHandlers_[type] = std::move(h); }
    void UnregisterServerHandler(MessageType type) { serverHandlers_.erase(type); }
    void UnregisterClientHandler(MessageType type) { clientHandlers_.erase(type); }

    // Client side.
    NetworkConnection* clientConnection() const { return clientConn_.get(); }
    bool ClientSend(MessageType type, const MessageBase& msg);
    void ClientReady();
    bool isClientReady() const { return clientReady_; }
    void ClientAddPlayer();

    // Server side.
    std::vector<NetworkConnection*> connections() const;
    int liveConnectionCount() const;
    NetworkConnection* FindConnection(int id) const;
    bool ServerSendTo(int connectionId, MessageType type, const MessageBase& msg);
    void ServerSendToAll(MessageType type, const MessageBase& msg);
    void ServerSendToReady(MessageType type, std::span<const std::uint8_t> body, bool skipLocal = false);

    // Networked objects. Templates are made by the registered maker for their name, else loaded from the
    // resources by name.
    using TemplateMaker = std::function<Entity*(const Vector3& position, const Quaternion& rotation)>;
    void RegisterTemplate(const std::string& name, TemplateMaker maker) { makers_[name] = std::move(maker); }
    // A server-side instance of a template, not yet on the network: set its variables, then Spawn it or make
    // it a connection's player object.
    Entity* Instantiate(const std::string& templateName, const Vector3& position, const Quaternion& rotation);
    // Puts the object on every ready client, with its full state, owned by the connection given (-1: none).
    bool Spawn(Entity* e, int ownerConnectionId = -1);
    bool AddPlayerForConnection(int connectionId, Entity* e);
    void DestroyPlayerForConnection(int connectionId);
    // Takes the object off every client and destroys it.
    void Destroy(Entity* e);
    NetworkIdentity* FindObject(std::uint32_t netId) const;
    std::vector<NetworkIdentity*> spawnedObjects() const;

    // Notifications the game overrides.
    virtual void OnStartServer() {}
    virtual void OnServerConnect(NetworkConnection& conn) {}
    virtual void OnServerDisconnect(NetworkConnection& conn) {}
    virtual void OnServerError(NetworkConnection& conn, int errorCode) {}
    virtual void OnServerAddPlayer(NetworkConnection& conn) {}
    virtual void OnServerReady(NetworkConnection& conn) {}
    virtual void OnClientConnect(NetworkConnection& conn) {}
    virtual void OnClientDisconnect(NetworkConnection& conn) {}

    // Error codes given to OnServerError.
    enum ErrorCode { kErrorMalformed = 1, kErrorFrame = 2, kErrorTimeout = 3, kErrorSocket = 4 };

    // Bytes written to sockets and in-process links since start (for the benchmarks).
    std::uint64_t bytesSent() const { return bytesSent_; }

private:
    friend class NetworkConnection;
    friend class NetworkBehaviour;
    friend class NetworkIdentity;
    struct Io;

    void Accept();
    void AddServerConnection(std::unique_ptr<NetworkConnection> c);
    void Receive(NetworkConnection& c, std::span<const std::uint8_t> bytes);
    void Dispatch(NetworkConnection& c, Frame& f);
    void DispatchServer(NetworkConnection& c, NetworkMessage& m);
    void DispatchClient(NetworkConnection& c, NetworkMessage& m);
    void Drop(NetworkConnection& c, const std::string& why, int errorCode);
    void CloseServerConnection(NetworkConnection& c);
    void ClientLost();
    void SendUpdates();
    void SendSpawn(NetworkConnection& c, NetworkIdentity& id);
    void ApplySpawn(NetworkConnection& c, NetworkMessage& m);
    NetworkIdentity* ClientCopy(std::uint32_t netId, NetReader& r);
    bool RunCommand(NetworkConnection* from, NetworkIdentity& id, NetworkBehaviour& b, int index,
                    const std::string& name, NetReader& args);
    void Forget(NetworkIdentity* id);
    void Reap();

    std::unique_ptr<Io> io_;
    bool serverActive_ = false;
    bool clientActive_ = false;
    bool localClient_ = false;
    bool clientReady_ = false;
    int listenPort_ = 0;
    int nextConnectionId_ = 1;
    std::uint32_t nextNetId_ = 1;
    std::map<int, std::unique_ptr<NetworkConnection>> serverConns_;
    std::unique_ptr<NetworkConnection> clientConn_;
    std::vector<std::unique_ptr<NetworkConnection>> closed_;
    std::map<MessageType, MessageHandler> serverHandlers_, clientHandlers_;
    std::map<std::string, TemplateMaker> makers_;
    std::map<std::uint32_t, NetworkIdentity*> serverObjects_;  // server instances
    std::map<std::uint32_t, NetworkIdentity*> clientObjects_;  // client copies (a host's client uses the server's)
    std::chrono::steady_clock::time_point lastSync_;
    std::uint64_t bytesSent_ = 0;
    std::uint64_t frameToken_ = 0;
};

}  // namespace Engine::Net
