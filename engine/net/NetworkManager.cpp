/*
 * Carries typed messages between a server and its clients, and keeps entities spawned on the
 * server copied on the ready clients. Poll drives it: it runs the Asio callbacks, which fill
 * inboxes and set flags, then passes received bytes through Receive and Dispatch, checks timeouts
 * and sends state changes. Outgoing data goes through SendBytes, which frames it and hands it to a
 * TCP or in-process link. Server objects live in serverObjects_ and client copies in
 * clientObjects_; on a host both maps point to the same instances. A connection must pass hello
 * and welcome, then send ready, before it is sent objects.
 */
#include "engine/net/NetworkManager.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/NetworkGuard.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

// Must be defined before asio.hpp is included, since it selects the build of Asio that does not
// depend on Boost.
#define ASIO_STANDALONE 1
#include <asio.hpp>

#include <array>
#include <deque>

namespace Engine::Net {

namespace {

using Clock = std::chrono::steady_clock;

// The result is signed. Poll takes its time once at the start, so a stamp set later in the same
// Poll gives a small negative age, which passes no timeout.
float Seconds(Clock::duration d) { return std::chrono::duration<float>(d).count(); }

// The handshake a client opens with, so a stray connection that speaks something else is dropped at once.
constexpr std::uint32_t kHelloMagic = 0x4E564C48;  // "HLVN"

}  // namespace

// The byte pipe under one connection: a TCP socket or, for a host's own client, an in-process pair.
struct NetworkConnection::Link {
    virtual ~Link() = default;
    virtual void Write(std::vector<std::uint8_t> bytes) = 0;
    virtual void Close() = 0;
    // Does nothing by default: an in-process link has nothing to start, because its peer pushes
    // straight into the inbox.
    virtual void StartReading() {}
    std::deque<std::vector<std::uint8_t>> inbox;  // received, not yet read on the main thread
    // Turns false only through this end's own Close. A link whose other end is gone keeps open
    // true and sets lost instead, so Poll can still drain the inbox before it closes the
    // connection.
    bool open = true;
    bool lost = false;  // the other end went away or the socket failed
    // Stays empty when the other end closed in an orderly way; Poll reports a socket error to the
    // game only when there is text here.
    std::string error;
};

namespace {

// Must be owned by a shared_ptr: each pending read or write captures one from shared_from_this, so
// the socket, buf and queue outlive the connection until Asio has run the callback.
struct TcpLink : NetworkConnection::Link, std::enable_shared_from_this<TcpLink> {
    explicit TcpLink(asio::io_context& ctx) : socket(ctx) {}
    asio::ip::tcp::socket socket;
    // The front element is the buffer of the write in flight. It must stay in place until that
    // write completes; push_back on a deque leaves references to existing elements valid, so Write
    // may append meanwhile.
    std::deque<std::vector<std::uint8_t>> queue;
    bool writing = false;
    std::array<std::uint8_t, 65536> buf{};
    bool reading = false;

    // One read at a time, asked again only once the main thread has taken what came: a peer that floods the
    // socket cannot keep a poll busy or pile up memory.
    void StartReading() override {
        // Poll calls this every frame, so a call with a read already pending has to be harmless;
        // two reads would share buf. One read per Poll also bounds the intake: at 60 polls a
        // second a connection delivers at most 60 * 65536 bytes, about 3.9 MB.
        if (reading || !open || lost) return;
        reading = true;
        auto self = shared_from_this();
        socket.async_read_some(asio::buffer(buf), [self](const asio::error_code& ec, std::size_t n) {
            self->reading = false;
            // After Close the pending read still completes, with an abort error. That is this
            // end's own doing, so it must not be recorded as a lost peer.
            if (!self->open) return;
            if (ec) {
                self->lost = true;
                // End of file is the normal way for a peer to leave, so it marks the link lost
                // without an error text.
                if (ec != asio::error::eof) self->error = ec.message();
                return;
            }
            self->inbox.emplace_back(self->buf.begin(), self->buf.begin() + static_cast<std::ptrdiff_t>(n));
        });
    }
    void Write(std::vector<std::uint8_t> bytes) override {
        if (!open) return;
        queue.push_back(std::move(bytes));
        // With a write in flight the new bytes only wait in the queue; the completion callback
        // picks them up. Starting a second async_write on the same socket before the first
        // completes could interleave the two frames.
        if (!writing) WriteNext();
    }
    // Sends the front of the queue and calls itself again from the completion callback until the
    // queue is empty. Clearing writing there is what lets the next Write start the chain again.
    void WriteNext() {
        if (queue.empty() || !open) {
            writing = false;
            return;
        }
        writing = true;
        auto self = shared_from_this();
        asio::async_write(socket, asio::buffer(queue.front()), [self](const asio::error_code& ec, std::size_t) {
            if (!self->open) return;
            if (ec) {
                self->lost = true;
                self->error = ec.message();
                return;
            }
            // Only now is the buffer free to go: Asio read from it until this callback.
            self->queue.pop_front();
            self->WriteNext();
        });
    }
    void Close() override {
        // Makes a second Close harmless, which matters because Disconnect is reached along several
        // paths for the same connection.
        if (!open) return;
        open = false;
        // Errors are ignored because shutdown fails on a socket that never connected or whose peer
        // is already gone, and the socket is closed either way. Closing also makes the pending
        // operations complete, and their callbacks then see open false and return.
        asio::error_code ignored;
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }
};

struct LocalLink : NetworkConnection::Link {
    // Weak, because the two ends point at each other: with shared pointers neither would ever be
    // freed. Each end is owned by its own connection.
    std::weak_ptr<LocalLink> peer;
    void Write(std::vector<std::uint8_t> bytes) override {
        if (!open) return;
        // Delivery is immediate but handling is not: the bytes sit in the peer's inbox until Poll
        // reads them, so a send never runs the receiver's handler inside the sender's call. Bytes
        // for a closed or freed peer are dropped.
        if (auto p = peer.lock(); p && p->open) p->inbox.push_back(std::move(bytes));
    }
    void Close() override {
        if (!open) return;
        open = false;
        // Plays the part of end of file on a socket: the peer finds out in its next pass through
        // Poll, after it has read what was already in its inbox.
        if (auto p = peer.lock()) p->lost = true;
    }
};

}  // namespace

// The Asio state, kept in this file so that the manager's header needs no Asio types. Its
// callbacks run inside Run, on the thread that calls it, which is why the inboxes and flags need
// no locks.
struct NetworkManager::Io {
    asio::io_context ctx;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor;
    std::shared_ptr<TcpLink> pendingAccept;
    std::vector<std::shared_ptr<TcpLink>> accepted;  // waiting for Poll to make them connections
    // The client link whose connect is under way. It is also the token that tells a current
    // attempt from an abandoned one: ClientLost clears it, and a late callback for another link is
    // ignored.
    std::shared_ptr<TcpLink> connecting;
    bool connectDone = false;
    asio::error_code connectError;
    void Run() {
        // A context that runs out of work goes into the stopped state, and poll would then return
        // at once without running anything. restart clears that state. poll itself runs only the
        // handlers that are ready and does not wait.
        if (ctx.stopped()) ctx.restart();
        ctx.poll();
    }
};

// ---- connection ----

bool NetworkConnection::Send(MessageType type, const MessageBase& msg) {
    // The message is serialized completely before anything is sent, so a failed write leaves no
    // partial frame on the connection. True means the frame was handed to the link, not that it
    // arrived.
    NetWriter w;
    msg.Serialize(w);
    if (!w.ok()) {
        Debug::LogError("Network: message type " + std::to_string(type) + " to " + address +
                        " not sent: a text of 32768 bytes or more cannot be written");
        return false;
    }
    return SendBytes(type, w.bytes());
}

bool NetworkConnection::SendBytes(MessageType type, std::span<const std::uint8_t> body) {
    // closing_ is checked as well as the link, so nothing more is sent once Disconnect has begun.
    if (!link_ || !link_->open || closing_) return false;
    auto frame = EncodeFrame(type, body);
    // An empty frame is how EncodeFrame reports a body over the cap; the connection stays usable
    // and only this message is lost.
    if (frame.empty()) {
        Debug::LogError("Network: message type " + std::to_string(type) + " to " + address + " not sent: " +
                        std::to_string(body.size()) + " bytes is over the frame cap");
        return false;
    }
    if (manager_) manager_->bytesSent_ += frame.size();
    // Any message counts as a sign of life, so the keep-alive ping in Poll goes out only after a
    // quiet spell.
    lastSent_ = Clock::now();
    link_->Write(std::move(frame));
    return true;
}

void NetworkConnection::Disconnect() {
    // Only marks the connection and closes its link; the object itself stays valid. Reap takes it
    // out of the server's map, and a client's connection is retired by ClientLost, so this may be
    // called from inside a message handler.
    closing_ = true;
    if (link_) link_->Close();
}

bool NetworkConnection::isConnected() const { return link_ && link_->open && !closing_ && handshaken_; }

// ---- identity and behaviours ----

std::vector<NetworkBehaviour*> NetworkIdentity::Behaviours() const {
    // The position in this list is the behaviour's index on the wire. Server and client must
    // therefore build the same behaviours in the same order, and adding or removing one on a
    // spawned object shifts the indices of those after it.
    return entity()->GetComponentsInChildren<NetworkBehaviour>(true);
}

void NetworkIdentity::OnDestroy() {
    // Covers entities destroyed without going through NetworkManager::Destroy. Code that has
    // already taken the object out of the maps sets manager_ to null first, so that this does not
    // call back into a map being walked or announce the removal twice.
    if (manager_) manager_->Forget(this);
}

// Looked up on every call, so the answer follows the hierarchy; the queries below return false or
// 0 when there is no identity above the behaviour.
NetworkIdentity* NetworkBehaviour::identity() const { return GetComponentInParent<NetworkIdentity>(); }
bool NetworkBehaviour::isServer() const {
    auto* id = identity();
    return id && id->isServer();
}
bool NetworkBehaviour::isClient() const {
    auto* id = identity();
    return id && id->isClient();
}
bool NetworkBehaviour::hasAuthority() const {
    auto* id = identity();
    return id && id->hasAuthority();
}
bool NetworkBehaviour::isLocalPlayer() const {
    auto* id = identity();
    return id && id->isLocalPlayer();
}
std::uint32_t NetworkBehaviour::netId() const {
    auto* id = identity();
    return id ? id->netId() : 0;
}

namespace {
int IndexOf(NetworkIdentity& id, const NetworkBehaviour* b) {
    const auto all = id.Behaviours();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == b) return static_cast<int>(i);
    return -1;
}

// Builds the body shared by commands and remote calls: object id, behaviour index in one byte,
// name, then the raw arguments. The arguments carry no length because they run to the end of the
// frame. The dispatchers read these fields in the same order.
std::vector<std::uint8_t> CallBody(std::uint32_t netId, int index, const std::string& name, const NetWriter& args) {
    NetWriter w;
    w.WriteUInt32(netId);
    w.WriteByte(static_cast<std::uint8_t>(index));
    w.WriteString(name);
    w.WriteBytes(args.bytes());
    return std::move(w.bytes());
}
}  // namespace

// Asks the server to run a named command on this object. On a remote client the call is sent as a
// message and true means only that it was handed over; on a host it runs before this returns and
// the result is that of the command's reader.
bool NetworkBehaviour::SendCommand(const std::string& name, const NetWriter& args) {
    NetworkIdentity* id = identity();
    NetworkManager* m = id ? id->manager() : nullptr;
    // Id 0 means the object was never spawned, so the server would have nothing to match the
    // command to.
    if (!m || id->netId() == 0) {
        Debug::LogWarning("Network: command " + name + " sent from an object that is not on the network");
        return false;
    }
    const int index = IndexOf(*id, this);
    if (id->isServer()) {
        // The host's own client sends from the server's instance: the body runs here, if that client owns it.
        NetworkConnection* local = m->isHost() ? m->FindConnection(0) : nullptr;
        if (!local) {
            Debug::LogWarning("Network: command " + name + " not sent: no client of this peer owns object " +
                              std::to_string(id->netId()));
            return false;
        }
        // The arguments are read back from the written bytes, so the handler sees the same input
        // as it would from a remote client, and RunCommand applies the same ownership check.
        NetReader r(args.bytes());
        return m->RunCommand(local, *id, *this, index, name, r);
    }
    // Checked here to give an early warning; the server decides again from its own
    // ownerConnectionId_ in RunCommand.
    if (!id->hasAuthority()) {
        Debug::LogWarning("Network: command " + name + " not sent: this peer does not own object " +
                          std::to_string(id->netId()));
        return false;
    }
    NetworkConnection* c = m->clientConnection();
    if (!c) return false;
    return c->SendBytes(kMsgCommand, CallBody(id->netId(), index, name, args));
}

bool NetworkBehaviour::SendRpc(const std::string& name, const NetWriter& args) {
    NetworkIdentity* id = identity();
    NetworkManager* m = id ? id->manager() : nullptr;
    if (!m || !id->isServer()) {
        Debug::LogWarning("Network: remote call " + name + " sent from an instance that is not the server's");
        return false;
    }
    // The host's own client is sent the call too, but ClientCopy skips it there because that
    // instance is the server's. A host that wants the effect locally has to apply it itself beside
    // this call. The result is true even when no client is ready.
    m->ServerSendToReady(kMsgRemoteCall, CallBody(id->netId(), IndexOf(*id, this), name, args));
    return true;
}

bool SyncListBase::WriteChanges(NetWriter& w) const {
    // With nothing changed it writes nothing at all, not even a zero count, so the caller must not
    // send the message in that case. Otherwise the count goes first, followed by the changes as
    // they were recorded.
    if (changeCount_ == 0) return false;
    w.WritePackedUInt64(changeCount_);
    w.WriteBytes(changes_.bytes());
    return true;
}

// ---- manager ----

NetworkManager::NetworkManager() : io_(std::make_unique<Io>()) {}

NetworkManager::~NetworkManager() {
    // The frame callback captures this, so it has to be removed before the manager goes.
    PollEveryFrame(false);
    Shutdown();
}

void NetworkManager::PollEveryFrame(bool on) {
    // The token doubles as the on flag: a second call with true does not register a second
    // callback, which would run Poll twice a frame.
    if (on && !frameToken_) frameToken_ = Runtime::onBeginFrame().Add([this] { Poll(); });
    if (!on && frameToken_) {
        Runtime::onBeginFrame().Remove(frameToken_);
        frameToken_ = 0;
    }
}

bool NetworkManager::StartServer() {
    if (serverActive_) return true;
    const std::string& bind = settings.serverBindAddress;
    if (!NetworkGuard::IsAllowed(bind)) {
        Debug::LogError("Network: the server may not listen on " + bind + " (loopback only)");
        return false;
    }
    if (settings.networkPort < 0 || settings.networkPort > 65535) {
        Debug::LogError("Network: port " + std::to_string(settings.networkPort) + " is not a port");
        return false;
    }
    asio::error_code ec;
    const auto addr = asio::ip::make_address(bind == "localhost" ? std::string("127.0.0.1") : bind, ec);
    if (ec) {
        Debug::LogError("Network: the server's listen address " + bind + " is not an address");
        return false;
    }
    auto acc = std::make_unique<asio::ip::tcp::acceptor>(io_->ctx);
    const asio::ip::tcp::endpoint ep(addr, static_cast<unsigned short>(settings.networkPort));
    acc->open(ep.protocol(), ec);
    // Each step runs only if those before it succeeded, so ec keeps the first failure for the log.
    // The acceptor stays local until then, and a failed start leaves the manager as it was.
    if (!ec) acc->set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) acc->bind(ep, ec);
    if (!ec) acc->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        Debug::LogError("Network: the server cannot listen on " + bind + ":" + std::to_string(settings.networkPort) +
                        ": " + ec.message());
        return false;
    }
    // Read back from the socket because a networkPort of 0 lets the system choose a free port;
    // listenPort_ then holds the real number.
    listenPort_ = acc->local_endpoint().port();
    io_->acceptor = std::move(acc);
    serverActive_ = true;
    lastSync_ = Clock::now();
    Accept();
    Debug::Log("Network: server listening on " + bind + ":" + std::to_string(listenPort_));
    // Called last, so the game's handler finds the server active and may spawn objects at once.
    OnStartServer();
    return true;
}

// Keeps one accept pending and asks for the next from the callback. New links are only collected
// here; Poll turns them into connections, so the game's handlers do not run inside an Asio
// callback.
void NetworkManager::Accept() {
    if (!io_->acceptor) return;
    auto link = std::make_shared<TcpLink>(io_->ctx);
    io_->pendingAccept = link;
    io_->acceptor->async_accept(link->socket, [this, link](const asio::error_code& ec) {
        // Shutdown resets the acceptor, and the aborted accept still completes afterwards;
        // returning here ends the chain.
        if (!io_->acceptor) return;
        if (!ec) io_->accepted.push_back(link);
        Accept();
    });
}

// Starts the server, then joins it with a client in the same process. The hello is already in the
// server end's inbox on return. In the next Poll the server side reads it and writes the welcome,
// and the client side, which Poll handles second, reads that welcome in the same pass.
bool NetworkManager::StartHost() {
    if (!StartServer()) return false;
    // The host's own client: an in-process pair of links, framed and decoded like any socket.
    auto serverEnd = std::make_shared<LocalLink>();
    auto clientEnd = std::make_shared<LocalLink>();
    serverEnd->peer = clientEnd;
    clientEnd->peer = serverEnd;
    auto sc = std::make_unique<NetworkConnection>();
    sc->isLocal = true;
    sc->address = "localhost";
    sc->link_ = serverEnd;
    AddServerConnection(std::move(sc));

    clientConn_ = std::make_unique<NetworkConnection>();
    clientConn_->isLocal = true;
    clientConn_->address = "localhost";
    clientConn_->link_ = clientEnd;
    clientConn_->manager_ = this;
    clientConn_->opened_ = clientConn_->lastReceived_ = clientConn_->lastSent_ = Clock::now();
    clientActive_ = true;
    localClient_ = true;
    NetWriter hello;
    hello.WriteUInt32(kHelloMagic);
    clientConn_->SendBytes(kMsgHello, hello.bytes());
    return true;
}

// Returns true once a connect attempt has started, not once it has succeeded. The name lookup runs
// within this call, while the connect completes in a later Poll, which then sends the hello.
bool NetworkManager::StartClient() {
    if (clientActive_) return true;
    const std::string& host = settings.networkAddress;
    if (!NetworkGuard::IsAllowed(host)) {
        Debug::LogError("Network: the client may not connect to " + host + " (loopback only)");
        return false;
    }
    asio::error_code ec;
    asio::ip::tcp::resolver resolver(io_->ctx);
    auto results = resolver.resolve(host, std::to_string(settings.networkPort), ec);
    if (ec || results.empty()) {
        Debug::LogError("Network: cannot find " + host + ": " + ec.message());
        return false;
    }
    auto link = std::make_shared<TcpLink>(io_->ctx);
    io_->connecting = link;
    io_->connectDone = false;
    asio::async_connect(link->socket, results, [this, link](const asio::error_code& e, const asio::ip::tcp::endpoint&) {
        // StopClient or a timeout may have given up on this attempt, and a new one may be running;
        // its flags must not be touched by the old callback.
        if (io_->connecting != link) return;
        io_->connectDone = true;
        io_->connectError = e;
    });
    clientConn_ = std::make_unique<NetworkConnection>();
    clientConn_->address = host + ":" + std::to_string(settings.networkPort);
    clientConn_->link_ = link;
    clientConn_->manager_ = this;
    // opened_ starts the clock for both the connect and the handshake, so they share one
    // handshakeTimeout: with 5 s, a connect that takes 3 s leaves 2 s for the welcome.
    clientConn_->opened_ = clientConn_->lastReceived_ = clientConn_->lastSent_ = Clock::now();
    clientActive_ = true;
    localClient_ = false;
    return true;
}

bool NetworkManager::isClientConnected() const { return clientConn_ && clientConn_->isConnected(); }

void NetworkManager::AddServerConnection(std::unique_ptr<NetworkConnection> c) {
    // Id 0 is reserved for the host's own client; SendCommand relies on that when it looks up
    // connection 0.
    c->connectionId = c->isLocal ? 0 : nextConnectionId_++;
    c->manager_ = this;
    c->isServerSide_ = true;
    c->opened_ = c->lastReceived_ = c->lastSent_ = Clock::now();
    // The new connection is not in the map yet, so with a limit of 4 and 4 live connections the
    // fifth is refused. The host's own client counts towards the limit, connections already
    // closing do not.
    if (liveConnectionCount() >= settings.maxConnections) {
        Debug::LogWarning("Network: refused " + c->address + ": the server is full (" +
                          std::to_string(settings.maxConnections) + " connections)");
        c->Disconnect();
        // Parked rather than freed at once; Reap releases it at the end of Poll.
        closed_.push_back(std::move(c));
        return;
    }
    const int id = c->connectionId;
    serverConns_[id] = std::move(c);
}

void NetworkManager::StopClient() {
    if (!clientActive_) return;
    if (clientConn_) clientConn_->Disconnect();
    ClientLost();
}

void NetworkManager::ClientLost() {
    if (!clientActive_) return;
    // Cleared before anything else, so that a handler which calls StopClient from here returns at
    // once instead of tearing down twice.
    clientActive_ = false;
    clientReady_ = false;
    const bool wasLocal = localClient_;
    localClient_ = false;
    io_->connecting.reset();
    // Copies of server objects go with the connection; a host's client shares the server's, which stay.
    for (auto& [netId, id] : clientObjects_) {
        if (id->isServer_) {
            id->isClient_ = false;
            id->hasAuthority_ = false;
            id->isLocalPlayer_ = false;
        } else {
            // Keeps the entity's OnDestroy from calling Forget, which would erase from
            // clientObjects_ while this loop walks it.
            id->manager_ = nullptr;
            Engine::Destroy(id->entity());
        }
    }
    clientObjects_.clear();
    if (clientConn_) {
        // Moved out of the member before the game is told, so OnClientDisconnect may start a new
        // client without overwriting this connection. It then goes to closed_, because Poll or
        // Receive may still hold a reference to it further up the call stack.
        auto c = std::move(clientConn_);
        const bool wasConnected = c->handshaken_;
        c->Disconnect();
        if (wasConnected || wasLocal) OnClientDisconnect(*c);
        closed_.push_back(std::move(c));
    }
}

void NetworkManager::Shutdown() {
    // The client goes first: on a host it gives up its share of the server's objects while they
    // still exist, and the server then destroys them.
    StopClient();
    if (serverActive_) {
        serverActive_ = false;
        if (io_->acceptor) {
            asio::error_code ignored;
            io_->acceptor->close(ignored);
            io_->acceptor.reset();
        }
        // The ids are copied because closing a connection calls into the game, which may change
        // the map; each one is looked up again before use.
        std::vector<int> ids;
        for (auto& [id, c] : serverConns_) ids.push_back(id);
        for (int id : ids)
            if (auto* c = FindConnection(id)) CloseServerConnection(*c);
        for (auto& [netId, id] : serverObjects_) {
            // As in ClientLost, this stops OnDestroy from erasing entries of the map during the
            // loop.
            id->manager_ = nullptr;
            Engine::Destroy(id->entity());
        }
        serverObjects_.clear();
        listenPort_ = 0;
    }
    for (auto& l : io_->accepted) l->Close();
    io_->accepted.clear();
    // Lets the callbacks cancelled by the closes above run now, while the manager they refer to is
    // still there.
    io_->Run();
    // Closed connections stay until the end of Poll: a handler may have shut the manager down under them.
}

std::vector<NetworkConnection*> NetworkManager::connections() const {
    std::vector<NetworkConnection*> out;
    for (auto& [id, c] : serverConns_)
        if (!c->closing_) out.push_back(c.get());
    return out;
}

int NetworkManager::liveConnectionCount() const { return static_cast<int>(connections().size()); }

NetworkConnection* NetworkManager::FindConnection(int id) const {
    auto it = serverConns_.find(id);
    return it == serverConns_.end() ? nullptr : it->second.get();
}

bool NetworkManager::ClientSend(MessageType type, const MessageBase& msg) {
    // The game's messages have to wait for the welcome; until then the server would take anything
    // but a hello as a failed handshake and close the connection.
    if (!clientConn_ || !clientConn_->handshaken_) return false;
    return clientConn_->Send(type, msg);
}

void NetworkManager::ClientReady() {
    if (clientConn_ && clientConn_->handshaken_) clientConn_->SendBytes(kMsgReady, {});
}

void NetworkManager::ClientAddPlayer() {
    if (clientConn_ && clientConn_->handshaken_) clientConn_->SendBytes(kMsgAddPlayer, {});
}

bool NetworkManager::ServerSendTo(int connectionId, MessageType type, const MessageBase& msg) {
    NetworkConnection* c = FindConnection(connectionId);
    return c && c->handshaken_ && c->Send(type, msg);
}

// Reaches every connection that has finished the handshake, ready or not. The message is
// serialized once and the same bytes are framed for each receiver.
void NetworkManager::ServerSendToAll(MessageType type, const MessageBase& msg) {
    NetWriter w;
    msg.Serialize(w);
    if (!w.ok()) {
        Debug::LogError("Network: message type " + std::to_string(type) +
                        " not sent: a text of 32768 bytes or more cannot be written");
        return;
    }
    for (NetworkConnection* c : connections())
        if (c->handshaken_) c->SendBytes(type, w.bytes());
}

// For object traffic, which means nothing to a client that has not been sent the spawns yet.
// skipLocal leaves out the host's own client where it shares the instance and so has the new state
// already.
void NetworkManager::ServerSendToReady(MessageType type, std::span<const std::uint8_t> body, bool skipLocal) {
    for (NetworkConnection* c : connections())
        if (c->isReady && !(skipLocal && c->isLocal)) c->SendBytes(type, body);
}

// ---- the frame loop ----

void NetworkManager::Poll() {
    io_->Run();
    const auto now = Clock::now();

    // New sockets become connections; a full server refuses them here, before any work for them.
    for (auto& link : io_->accepted) {
        auto c = std::make_unique<NetworkConnection>();
        asio::error_code ec;
        // Fails if the peer has already gone; the connection is then named "?" and is closed by
        // the usual path once its read fails.
        const auto ep = link->socket.remote_endpoint(ec);
        c->address = ec ? std::string("?") : ep.address().to_string() + ":" + std::to_string(ep.port());
        c->link_ = link;
        link->StartReading();
        AddServerConnection(std::move(c));
    }
    io_->accepted.clear();

    if (clientConn_ && io_->connecting && io_->connectDone) {
        auto link = io_->connecting;
        // Cleared on success as well: the client branch below reads the connection only when no
        // connect is under way.
        io_->connecting.reset();
        if (io_->connectError) {
            Debug::LogWarning("Network: cannot connect to " + clientConn_->address + ": " + io_->connectError.message());
            ClientLost();
        } else {
            link->StartReading();
            NetWriter hello;
            hello.WriteUInt32(kHelloMagic);
            clientConn_->SendBytes(kMsgHello, hello.bytes());
        }
    }

    // Received bytes, connection by connection; one peer's fault closes that peer only.
    std::vector<int> ids;
    for (auto& [id, c] : serverConns_) ids.push_back(id);
    for (int id : ids) {
        NetworkConnection* c = FindConnection(id);
        if (!c || c->closing_) continue;
        // The inbox is emptied before lost is looked at, so the last messages of a peer that sent
        // them and left are still handled.
        while (!c->link_->inbox.empty() && !c->closing_) {
            auto bytes = std::move(c->link_->inbox.front());
            c->link_->inbox.pop_front();
            Receive(*c, bytes);
        }
        if (c->closing_) continue;
        // Asked for only after the inbox is empty, which is what holds a TCP peer to one buffer
        // per Poll.
        c->link_->StartReading();
        if (c->link_->lost) {
            if (!c->link_->error.empty()) OnServerError(*c, kErrorSocket);
            Debug::Log("Network: connection " + std::to_string(c->connectionId) + " (" + c->address + ") closed");
            CloseServerConnection(*c);
            continue;
        }
        // Before the handshake a connection is held to handshakeTimeout, however much it sends.
        // Afterwards idleTimeout counts from the last bytes received; the host's own client is
        // exempt from that, since an in-process link cannot go silent unnoticed.
        if (!c->handshaken_ && Seconds(now - c->opened_) > settings.handshakeTimeout) {
            Drop(*c, "no handshake within " + std::to_string(settings.handshakeTimeout) + " s", kErrorTimeout);
        } else if (!c->isLocal && Seconds(now - c->lastReceived_) > settings.idleTimeout) {
            Drop(*c, "silent for " + std::to_string(settings.idleTimeout) + " s", kErrorTimeout);
        } else if (c->handshaken_ && Seconds(now - c->lastSent_) > settings.keepAliveInterval) {
            // The ping has no content; receiving it renews lastReceived_ on the other side.
            // keepAliveInterval must therefore be shorter than the other side's idleTimeout: with
            // 2 s against 10 s, a quiet connection gets several pings before the limit.
            c->SendBytes(kMsgPing, {});
        }
    }

    if (clientConn_ && !io_->connecting) {
        // Stays valid even if a handler stops the client, because ClientLost moves the connection
        // to closed_ and Reap frees it only at the end of Poll. clientConn_ itself may become null
        // at any handler call and is tested again each time.
        NetworkConnection& c = *clientConn_;
        while (clientConn_ && !c.link_->inbox.empty() && !c.closing_) {
            auto bytes = std::move(c.link_->inbox.front());
            c.link_->inbox.pop_front();
            Receive(c, bytes);
        }
        if (clientConn_) clientConn_->link_->StartReading();
        // closing_ is set when Drop or the game disconnected the client; this is where that turns
        // into the full clean-up.
        if (clientConn_ && (clientConn_->link_->lost || clientConn_->closing_)) {
            Debug::Log("Network: the connection to " + clientConn_->address + " is closed");
            ClientLost();
        } else if (clientConn_) {
            if (!c.handshaken_ && Seconds(now - c.opened_) > settings.handshakeTimeout) {
                Debug::LogWarning("Network: " + c.address + " did not answer the handshake");
                ClientLost();
            } else if (!c.isLocal && Seconds(now - c.lastReceived_) > settings.idleTimeout) {
                Debug::LogWarning("Network: " + c.address + " silent for " + std::to_string(settings.idleTimeout) + " s");
                ClientLost();
            } else if (c.handshaken_ && Seconds(now - c.lastSent_) > settings.keepAliveInterval) {
                c.SendBytes(kMsgPing, {});
            }
        }
    } else if (clientConn_ && io_->connecting && Seconds(now - clientConn_->opened_) > settings.handshakeTimeout) {
        Debug::LogWarning("Network: cannot connect to " + clientConn_->address + ": timed out");
        ClientLost();
    }

    if (serverActive_ && Seconds(now - lastSync_) >= settings.syncInterval) {
        // Set to now and not advanced by the interval, so late frames are not made up for: with an
        // interval of 0.1 s and a Poll after 0.35 s, one round of updates goes out, not three.
        lastSync_ = now;
        SendUpdates();
    }
    Reap();
    // Gives the writes and closes started during this frame a chance to finish without waiting for
    // the next one.
    io_->Run();
}

// Runs at the end of Poll, when no message handler is on the stack with a reference to a closed
// connection. Freeing one at the moment it is closed would leave Receive and Dispatch with a
// dangling reference.
void NetworkManager::Reap() {
    for (auto it = serverConns_.begin(); it != serverConns_.end();) {
        if (it->second->closing_) {
            closed_.push_back(std::move(it->second));
            it = serverConns_.erase(it);
        } else {
            ++it;
        }
    }
    // Links closed last frame have no callbacks left to run; the connections can go.
    std::erase_if(closed_, [](const std::unique_ptr<NetworkConnection>& c) { return !c->link_ || !c->link_->open; });
}

void NetworkManager::Receive(NetworkConnection& c, std::span<const std::uint8_t> bytes) {
    // Counts any bytes, even part of a frame, so a large message that arrives slowly does not run
    // into the idle timeout.
    c.lastReceived_ = Clock::now();
    c.decoder_.Feed(bytes);
    Frame f;
    // One chunk may hold several frames or only part of one; the decoder keeps the remainder for
    // the next call. closing_ is tested first, so frames behind the one that closed the connection
    // are not handled.
    while (!c.closing_ && c.decoder_.Next(f)) {
        Dispatch(c, f);
        if (!c.isServerSide_ && clientConn_.get() != &c) return;  // the client went away inside a handler
    }
    // A stream that breaks the framing cannot be picked up again at a later frame, so the
    // connection is closed.
    if (!c.closing_ && c.decoder_.failed()) Drop(c, c.decoder_.error(), kErrorFrame);
}

// Closes a connection for a fault of its peer. The server side is cleaned up at once; the client
// side is only marked, and Poll calls ClientLost when it sees closing_.
void NetworkManager::Drop(NetworkConnection& c, const std::string& why, int errorCode) {
    Debug::LogWarning("Network: closing connection " + std::to_string(c.connectionId) + " (" + c.address + "): " + why);
    if (c.isServerSide_) {
        OnServerError(c, errorCode);
        CloseServerConnection(c);
    } else {
        c.Disconnect();
    }
}

void NetworkManager::CloseServerConnection(NetworkConnection& c) {
    // Stops a second pass, for example when OnServerDisconnect shuts the server down: by then the
    // connection is closing, its link closed and handshaken_ false.
    if (c.closing_ && !c.link_->open && !c.handshaken_) return;
    const bool wasLive = c.handshaken_;
    // Comes before the objects are destroyed, so the destroy messages go to the other clients
    // only: connections() leaves out a connection that is closing.
    c.Disconnect();
    c.handshaken_ = false;
    // The connection's objects leave the network before the game hears of the disconnect.
    std::vector<NetworkIdentity*> owned;
    for (auto& [netId, id] : serverObjects_)
        if (id->ownerConnectionId_ == c.connectionId) owned.push_back(id);
    for (NetworkIdentity* id : owned) Destroy(id->entity());
    c.playerObject = nullptr;
    // Only a connection that finished the handshake was announced through OnServerConnect, so only
    // such a one is reported as gone.
    if (wasLive) OnServerDisconnect(c);
}

// Hands one frame to its side and then judges the reader. Reader errors are the common way to
// report a bad message: the dispatchers call Fail or read past the end and return, and the
// connection is dropped here. Replacing the reader with an empty one discards a message without
// blaming the peer.
void NetworkManager::Dispatch(NetworkConnection& c, Frame& f) {
    NetworkMessage m;
    m.conn = &c;
    m.type = f.type;
    m.reader = NetReader(f.body);
    if (c.isServerSide_) DispatchServer(c, m);
    else DispatchClient(c, m);
    if (!m.reader.ok() && !c.closing_)
        Drop(c, "malformed message of type " + std::to_string(f.type) + ": " + m.reader.error(), kErrorMalformed);
}

void NetworkManager::DispatchServer(NetworkConnection& c, NetworkMessage& m) {
    NetReader& r = m.reader;
    if (!c.handshaken_) {
        // The order of the tests matters: the number is read only from a hello, and AtEnd then
        // demands that nothing follows it. Anything else as the first message closes the
        // connection.
        if (m.type != kMsgHello || r.ReadUInt32() != kHelloMagic || !r.AtEnd()) {
            Drop(c, "no handshake", kErrorMalformed);
            return;
        }
        // Set before the welcome and OnServerConnect, since sends such as ServerSendTo are refused
        // until it is true.
        c.handshaken_ = true;
        NetWriter w;
        w.WriteInt32(c.connectionId);
        c.SendBytes(kMsgWelcome, w.bytes());
        OnServerConnect(c);
        return;
    }
    switch (m.type) {
        case kMsgPing: return;
        case kMsgReady: {
            // A repeated ready would send every object again, and the client would report each one
            // as spawned twice.
            if (c.isReady) return;
            // Changes waiting for the others go first, so the newcomer's full state is not followed by them.
            SendUpdates();
            // Set after SendUpdates. If a list has just grown from 2 to 3 items, the full state
            // already holds 3; a newcomer that was also sent the pending addition would end up
            // with 4.
            c.isReady = true;
            for (auto& [netId, id] : serverObjects_) SendSpawn(c, *id);
            c.SendBytes(kMsgSpawnFinished, {});
            OnServerReady(c);
            return;
        }
        // May come before ready: the player object is then spawned without being sent to this
        // client, and reaches it with the others once it is ready.
        case kMsgAddPlayer: OnServerAddPlayer(c); return;
        case kMsgCommand: {
            const std::uint32_t netId = r.ReadUInt32();
            const int index = r.ReadByte();
            const std::string name = r.ReadText();
            if (!r.ok()) return;
            NetworkIdentity* id = FindObject(netId);
            if (!id) {
                Debug::LogWarning("Network: command " + name + " for unknown object " + std::to_string(netId));
                return;
            }
            const auto all = id->Behaviours();
            // The index comes from one byte and so is never negative; only the upper end needs a
            // check before all[index].
            if (index >= static_cast<int>(all.size())) {
                r.Fail("command " + name + " for behaviour " + std::to_string(index));
                return;
            }
            RunCommand(&c, *id, *all[index], index, name, r);
            return;
        }
        case kMsgRemoteCall: {
            r.ReadUInt32();
            r.ReadByte();
            const std::string name = r.ReadText();
            if (r.ok()) Debug::LogError("RPC " + name + " called on server.");
            // Only the header was read. The call is logged and dropped, and the connection stays
            // open.
            r = NetReader();  // the arguments are not read
            return;
        }
        case kMsgHello:
        case kMsgWelcome:
        case kMsgSpawn:
        case kMsgDestroy:
        case kMsgObjectUpdate:
        case kMsgListChange:
        case kMsgSpawnFinished:
            Debug::LogWarning("Network: message type " + std::to_string(m.type) + " from client " + c.address + " dropped");
            return;
        default: break;
    }
    // Types not used by the object protocol go to the game's own handlers. One without a handler
    // is dropped with a warning and does not cost the peer its connection.
    auto it = serverHandlers_.find(m.type);
    if (it == serverHandlers_.end()) {
        Debug::LogWarning("Network: no server handler for message type " + std::to_string(m.type) + " from " + c.address);
        return;
    }
    it->second(m);
}

// Runs a command on the server, both for a remote client and for the host's own. The sender must
// own the object by the server's record. A refusal or an unknown name empties the reader, so it
// counts as a dropped call and not as a malformed message.
bool NetworkManager::RunCommand(NetworkConnection* from, NetworkIdentity& id, NetworkBehaviour& b, int index,
                                const std::string& name, NetReader& args) {
    if (from && id.ownerConnectionId_ != from->connectionId) {
        Debug::LogWarning("Network: command " + name + " on object " + std::to_string(id.netId_) + " refused: " +
                          from->address + " does not own it");
        args = NetReader();
        return false;
    }
    auto it = b.commands_.find(name);
    if (it == b.commands_.end()) {
        Debug::LogWarning("Network: unknown command " + name + " on object " + std::to_string(id.netId_));
        args = NetReader();
        return false;
    }
    it->second(args);
    // False when the handler read more than was sent or failed the reader itself; for a remote
    // sender Dispatch then closes the connection.
    return args.ok();
}

void NetworkManager::DispatchClient(NetworkConnection& c, NetworkMessage& m) {
    NetReader& r = m.reader;
    if (!c.handshaken_) {
        // Until the welcome arrives nothing else is accepted, so the client's handlers never run
        // with an unset connectionId.
        if (m.type != kMsgWelcome) {
            r.Fail("no welcome from the server");
            return;
        }
        // The id the server gave this connection, so both sides name it alike; on a host it is 0.
        c.connectionId = r.ReadInt32();
        if (!r.ok()) return;
        c.handshaken_ = true;
        OnClientConnect(c);
        return;
    }
    switch (m.type) {
        case kMsgPing: return;
        case kMsgSpawn: ApplySpawn(c, m); return;
        // Comes after the spawns of the objects that existed when the server handled ready, so the
        // game can take clientReady_ as the sign that the first set has been sent.
        case kMsgSpawnFinished: clientReady_ = true; return;
        case kMsgDestroy: {
            const std::uint32_t netId = r.ReadUInt32();
            if (!r.ok()) return;
            auto it = clientObjects_.find(netId);
            // Normal on a host: Destroy has already removed the entry from both maps by the time
            // the message is read.
            if (it == clientObjects_.end()) return;
            NetworkIdentity* id = it->second;
            clientObjects_.erase(it);
            if (id->isServer_) {
                // The instance is the server's, so the client only lets go of it.
                id->isClient_ = false;
            } else {
                id->manager_ = nullptr;
                Engine::Destroy(id->entity());
            }
            return;
        }
        case kMsgObjectUpdate:
        case kMsgListChange: {
            const std::uint32_t netId = r.ReadUInt32();
            const int index = r.ReadByte();
            // Both message types share this path; -1 stands for a plain state update and cannot
            // clash with a real list number, which is read from one byte.
            const int list = m.type == kMsgListChange ? r.ReadByte() : -1;
            if (!r.ok()) return;
            NetworkIdentity* id = ClientCopy(netId, r);
            if (!id) return;
            const auto all = id->Behaviours();
            if (index >= static_cast<int>(all.size())) {
                r.Fail("update for behaviour " + std::to_string(index) + " of object " + std::to_string(netId));
                return;
            }
            NetworkBehaviour* b = all[index];
            if (list < 0) {
                b->OnDeserialize(r, false);
            } else {
                if (list >= static_cast<int>(b->lists_.size())) {
                    r.Fail("change of list " + std::to_string(list) + " of object " + std::to_string(netId));
                    return;
                }
                b->lists_[list]->ReadChanges(r);
            }
            // Leftover bytes mean the two sides disagree on the layout of this behaviour. Failing
            // the reader makes Dispatch close the connection instead of letting the copy drift
            // from the server's.
            if (r.ok() && !r.AtEnd()) r.Fail("bytes left after the update of object " + std::to_string(netId));
            return;
        }
        case kMsgRemoteCall: {
            const std::uint32_t netId = r.ReadUInt32();
            const int index = r.ReadByte();
            const std::string name = r.ReadText();
            if (!r.ok()) return;
            NetworkIdentity* id = ClientCopy(netId, r);
            if (!id) return;
            const auto all = id->Behaviours();
            if (index >= static_cast<int>(all.size())) {
                r.Fail("remote call " + name + " for behaviour " + std::to_string(index));
                return;
            }
            auto h = all[index]->rpcs_.find(name);
            if (h == all[index]->rpcs_.end()) {
                Debug::LogWarning("Network: unknown remote call " + name + " on object " + std::to_string(netId));
                r = NetReader();
                return;
            }
            h->second(r);
            return;
        }
        case kMsgCommand: {
            r.ReadUInt32();
            r.ReadByte();
            const std::string name = r.ReadText();
            if (r.ok()) Debug::LogError("Command " + name + " called on client.");
            r = NetReader();
            return;
        }
        case kMsgHello:
        case kMsgWelcome:
        case kMsgReady:
        case kMsgAddPlayer:
            Debug::LogWarning("Network: message type " + std::to_string(m.type) + " from the server dropped");
            return;
        default: break;
    }
    auto it = clientHandlers_.find(m.type);
    if (it == clientHandlers_.end()) {
        Debug::LogWarning("Network: no client handler for message type " + std::to_string(m.type));
        return;
    }
    it->second(m);
}

// ---- objects ----

Entity* NetworkManager::Instantiate(const std::string& templateName, const Vector3& position, const Quaternion& rotation) {
    Entity* e = nullptr;
    // A registered maker wins over a template resource of the same name. Server and client each
    // resolve the name for themselves, so both need an entry that yields the same networked
    // behaviours.
    if (auto it = makers_.find(templateName); it != makers_.end()) {
        e = it->second(position, rotation);
    } else if (auto t = Resources::Load<EntityTemplate>(templateName)) {
        e = t->Instantiate();
        if (e) e->transform().SetPositionAndRotation(position, rotation);
    }
    if (!e) {
        Debug::LogError("Network: no template " + templateName);
        return nullptr;
    }
    auto* id = e->GetComponent<NetworkIdentity>();
    if (!id) {
        Debug::LogError("Network: template " + templateName + " has no NetworkIdentity");
        Engine::Destroy(e);
        return nullptr;
    }
    // The mark Spawn looks for: the name is what clients are told to build, so an entity without
    // it cannot be spawned.
    id->templateName_ = templateName;
    id->manager_ = this;
    return e;
}

// Puts an instance made by Instantiate on the network: gives it an id, records its owner and sends
// it to the ready clients. Clients that become ready later get it from the loop over
// serverObjects_ in the ready handling.
bool NetworkManager::Spawn(Entity* e, int ownerConnectionId) {
    auto* id = e ? e->GetComponent<NetworkIdentity>() : nullptr;
    if (!serverActive_ || !id || id->templateName_.empty()) {
        Debug::LogError("Network: only an instance the server made from a template can be spawned");
        return false;
    }
    // 0 marks an object that is not on the network; one that already has an id keeps it.
    if (id->netId_ == 0) id->netId_ = nextNetId_++;
    id->isServer_ = true;
    id->manager_ = this;
    id->ownerConnectionId_ = ownerConnectionId;
    serverObjects_[id->netId_] = id;
    for (NetworkConnection* c : connections())
        if (c->isReady) SendSpawn(*c, *id);
    for (NetworkBehaviour* b : id->Behaviours()) {
        // The spawn message carried the whole state, so what was marked as changed before now must
        // not go out again as an update.
        b->ClearDirtyBits();
        for (SyncListBase* l : b->lists_) l->ClearChanges();
    }
    return true;
}

bool NetworkManager::AddPlayerForConnection(int connectionId, Entity* e) {
    NetworkConnection* c = FindConnection(connectionId);
    auto* id = e ? e->GetComponent<NetworkIdentity>() : nullptr;
    if (!c || !id) return false;
    // Must be set before Spawn, because SendSpawn writes it into the message and the owner's
    // client derives isLocalPlayer_ from it.
    id->isPlayerObject_ = true;
    c->playerObject = id;
    return Spawn(e, connectionId);
}

void NetworkManager::DestroyPlayerForConnection(int connectionId) {
    NetworkConnection* c = FindConnection(connectionId);
    if (c && c->playerObject) Destroy(c->playerObject->entity());
}

// Takes an object off the network and destroys its entity. The ready clients are told, and
// connections that had it as their player object forget it. An entity without a NetworkIdentity is
// left alone, not destroyed.
void NetworkManager::Destroy(Entity* e) {
    auto* id = e ? e->GetComponent<NetworkIdentity>() : nullptr;
    if (!id) return;
    if (id->isServer_ && serverObjects_.erase(id->netId_)) {
        NetWriter w;
        w.WriteUInt32(id->netId_);
        ServerSendToReady(kMsgDestroy, w.bytes());
        for (auto& [cid, c] : serverConns_)
            if (c->playerObject == id) c->playerObject = nullptr;
    }
    clientObjects_.erase(id->netId_);
    // The maps are already up to date, so OnDestroy must not go through Forget as well.
    id->manager_ = nullptr;
    Engine::Destroy(e);
}

// Does the bookkeeping of Destroy for an entity that is already being destroyed by other means, so
// the clients lose their copies too. The pointers are compared as well as the ids, so an object
// that was never entered, such as a spawn given up halfway, cannot remove another's entry.
void NetworkManager::Forget(NetworkIdentity* id) {
    if (auto it = serverObjects_.find(id->netId_); it != serverObjects_.end() && it->second == id) {
        serverObjects_.erase(it);
        NetWriter w;
        w.WriteUInt32(id->netId_);
        ServerSendToReady(kMsgDestroy, w.bytes());
        for (auto& [cid, c] : serverConns_)
            if (c->playerObject == id) c->playerObject = nullptr;
    }
    if (auto it = clientObjects_.find(id->netId_); it != clientObjects_.end() && it->second == id) clientObjects_.erase(it);
}

NetworkIdentity* NetworkManager::FindObject(std::uint32_t netId) const {
    if (auto it = serverObjects_.find(netId); it != serverObjects_.end()) return it->second;
    if (auto it = clientObjects_.find(netId); it != clientObjects_.end()) return it->second;
    return nullptr;
}

// On a host an object is in both maps; skipping server instances in the second loop lists it once.
std::vector<NetworkIdentity*> NetworkManager::spawnedObjects() const {
    std::vector<NetworkIdentity*> out;
    for (auto& [n, id] : serverObjects_) out.push_back(id);
    for (auto& [n, id] : clientObjects_)
        if (!id->isServer_) out.push_back(id);
    return out;
}

// Writes the whole of one object for one client: id, template name, two flags, position, rotation,
// the behaviour count in one byte, then each behaviour's state with its length in front.
// ApplySpawn reads the same order, so the two must change together.
void NetworkManager::SendSpawn(NetworkConnection& c, NetworkIdentity& id) {
    NetWriter w;
    w.WriteUInt32(id.netId_);
    w.WriteString(id.templateName_);
    // Depends on the receiver: for an object owned by connection 2 this is true in the message to
    // 2 and false in the one to 3.
    w.WriteBool(id.ownerConnectionId_ == c.connectionId);
    w.WriteBool(id.isPlayerObject_);
    const Transform& t = id.entity()->transform();
    w.WriteVector3(t.position());
    w.WriteQuaternion(t.rotation());
    const auto all = id.Behaviours();
    w.WriteByte(static_cast<std::uint8_t>(all.size()));
    for (NetworkBehaviour* b : all) {
        // Each state gets its own writer, because its length must be known before it is written,
        // and so that the receiver can check each behaviour separately.
        NetWriter state;
        b->OnSerialize(state, true);
        for (SyncListBase* l : b->lists_) l->WriteFull(state);
        if (!state.ok()) {
            Debug::LogError("Network: object " + std::to_string(id.netId_) + " has a text too long to send");
            return;
        }
        w.WriteUInt32(static_cast<std::uint32_t>(state.size()));
        w.WriteBytes(state.bytes());
    }
    c.SendBytes(kMsgSpawn, w.bytes());
}

// The client's own copy of an object that an update or a remote call names. Unknown objects and the server's
// own instance on a host (which already acted: what the message carries is for the other copies) are skipped,
// the rest of the message unread.
NetworkIdentity* NetworkManager::ClientCopy(std::uint32_t netId, NetReader& r) {
    auto it = clientObjects_.find(netId);
    if (it == clientObjects_.end() || it->second->isServer_) {
        r = NetReader();
        return nullptr;
    }
    return it->second;
}

void NetworkManager::ApplySpawn(NetworkConnection& c, NetworkMessage& m) {
    NetReader& r = m.reader;
    const std::uint32_t netId = r.ReadUInt32();
    const std::string templateName = r.ReadText();
    const bool isOwner = r.ReadBool();
    const bool isPlayer = r.ReadBool();
    const Vector3 pos = r.ReadVector3();
    const Quaternion rot = r.ReadQuaternion();
    const int count = r.ReadByte();
    if (!r.ok()) return;

    // A host's client shares the server's instance.
    if (auto it = serverObjects_.find(netId); localClient_ && it != serverObjects_.end()) {
        // The spawn only grants the client its roles on the existing entity. The state in the
        // message is skipped, since it was taken from this very instance.
        NetworkIdentity* id = it->second;
        id->isClient_ = true;
        id->hasAuthority_ = isOwner;
        id->isLocalPlayer_ = isOwner && isPlayer;
        clientObjects_[netId] = id;
        r = NetReader();
        return;
    }
    if (clientObjects_.count(netId)) {
        Debug::LogWarning("Network: object " + std::to_string(netId) + " spawned twice");
        r = NetReader();
        return;
    }
    std::vector<std::span<const std::uint8_t>> states;
    // The whole message is split up and checked before any entity is made, so a malformed one
    // leaves nothing behind. The loop stops at the first failed read, whatever count claimed.
    for (int i = 0; i < count && r.ok(); ++i) {
        const std::uint32_t n = r.ReadUInt32();
        states.push_back(r.ReadBytes(n));
    }
    if (!r.ok()) return;
    if (!r.AtEnd()) {
        r.Fail("bytes left after the spawn of object " + std::to_string(netId));
        return;
    }
    Entity* e = Instantiate(templateName, pos, rot);
    if (!e) return;  // logged; the object stays unknown here
    auto* id = e->GetComponent<NetworkIdentity>();
    const auto all = id->Behaviours();
    // The two sides have different templates under this name, so the states cannot be matched to
    // behaviours. This is logged without closing the connection; later updates for the id are
    // skipped by ClientCopy.
    if (static_cast<int>(all.size()) != count) {
        Debug::LogError("Network: template " + templateName + " has " + std::to_string(all.size()) +
                        " networked behaviours here, the server's has " + std::to_string(count));
        id->manager_ = nullptr;
        Engine::Destroy(e);
        return;
    }
    // The id and roles are set before the state is read, so OnDeserialize can already ask for
    // netId or hasAuthority.
    id->netId_ = netId;
    id->isClient_ = true;
    id->hasAuthority_ = isOwner;
    id->isLocalPlayer_ = isOwner && isPlayer;
    id->isPlayerObject_ = isPlayer;
    // The whole state is in place before Start runs on the new copy.
    for (int i = 0; i < count; ++i) {
        NetReader s(states[i]);
        // Same order as in SendSpawn: the behaviour's own state first, then its lists.
        all[i]->OnDeserialize(s, true);
        for (SyncListBase* l : all[i]->lists_) l->ReadFull(s);
        if (s.ok() && !s.AtEnd()) s.Fail("bytes left after the state of behaviour " + std::to_string(i));
        if (!s.ok()) {
            r.Fail("spawn of object " + std::to_string(netId) + ": " + s.error());
            id->manager_ = nullptr;
            Engine::Destroy(e);
            return;
        }
    }
    // Entered only when every state was read in full, so updates never reach a half-built copy.
    clientObjects_[netId] = id;
}

// Sends one message for each behaviour with dirty bits and one for each list with changes. The
// host's own client is skipped, because it shares these instances and applying a list change there
// would make it twice.
void NetworkManager::SendUpdates() {
    for (auto& [netId, id] : serverObjects_) {
        const auto all = id->Behaviours();
        for (std::size_t i = 0; i < all.size(); ++i) {
            NetworkBehaviour* b = all[i];
            if (b->dirtyBits_) {
                NetWriter w;
                w.WriteUInt32(netId);
                w.WriteByte(static_cast<std::uint8_t>(i));
                if (b->OnSerialize(w, false) && w.ok()) ServerSendToReady(kMsgObjectUpdate, w.bytes(), true);
                // Cleared even when no client is ready: one that becomes ready later gets the full
                // state, so nothing has to be kept for it.
                b->ClearDirtyBits();
            }
            for (std::size_t j = 0; j < b->lists_.size(); ++j) {
                SyncListBase* l = b->lists_[j];
                if (!l->HasChanges()) continue;
                NetWriter w;
                w.WriteUInt32(netId);
                w.WriteByte(static_cast<std::uint8_t>(i));
                // The list's position in lists_ identifies it on the client, so both sides must
                // register a behaviour's lists in the same order.
                w.WriteByte(static_cast<std::uint8_t>(j));
                l->WriteChanges(w);
                if (w.ok()) ServerSendToReady(kMsgListChange, w.bytes(), true);
                l->ClearChanges();
            }
        }
    }
}

}  // namespace Engine::Net
