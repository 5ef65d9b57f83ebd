// A host and clients on 127.0.0.1 in one process: connections, handlers, networked objects, and peers that
// send garbage, oversized frames or nothing at all.
#include "engine/net/NetworkManager.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

// Makes the asio headers build without Boost, so it has to stand before the include below.
#define ASIO_STANDALONE 1
#include <asio.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace Engine::Net {
namespace {

// The element type of the synced list. Reader and writer must use the same packed encoding, and
// the equality operator lets the tests compare whole vectors of items.
struct Item {
    int value = 0;
    bool operator==(const Item&) const = default;
    void Serialize(NetWriter& w) const { w.WritePackedInt32(value); }
    void Deserialize(NetReader& r) { value = r.ReadPackedInt32(); }
};

// A small networked vehicle: two variables, one list, a command and a remote call.
struct Tank : NetworkBehaviour {
    // Bits of the dirty mask, so each variable needs its own power of two: a mask of 3 means both
    // have changed.
    static constexpr std::uint64_t kHp = 1, kName = 2;
    int hp = 100;
    std::string name;
    SyncList<Item> items;
    // Stays at -1, which no test sets as hp, until Start has run. That lets a test tell "not
    // started" from "started with the wrong state".
    int hpAtStart = -1;
    std::size_t itemsAtStart = 0;
    std::vector<int> commands;  // arguments of CmdFire, as run
    std::vector<int> rpcs;      // arguments of RpcOnFired, as run
    std::vector<int> added;     // items the list told of

    // Registering in the constructor gives the server instance and each client copy the same list,
    // command and remote call before any network data reaches them. The names must match those
    // passed to SendCommand and SendRpc below.
    Tank() {
        RegisterSyncList(items);
        RegisterCommand("CmdFire", [this](NetReader& r) { commands.push_back(r.ReadPackedInt32()); });
        RegisterRpc("RpcOnFired", [this](NetReader& r) { rpcs.push_back(r.ReadPackedInt32()); });
        // Records additions only. Removing the first item and then adding 11 therefore leaves just
        // 11 in the record.
        items.Callback = [this](SyncList<Item>::Operation op, int, const Item& it) {
            if (op == SyncList<Item>::Operation::OP_ADD) added.push_back(it.value);
        };
    }
    // Copies the state as it stands when the runtime first starts the component. If the spawn
    // state came later than Start, the copies would show the default 100 and an empty list.
    void Start() override {
        hpAtStart = hp;
        itemsAtStart = items.size();
    }
    // Setting hp this way passes the bit that marks it as changed. A plain assignment to a field,
    // as the spawn test does with name, marks nothing and travels only in a full state.
    void SetHp(int v) { SetSyncVar(hp, v, kHp); }
    // A full state holds both variables and no mask, while an update starts with the mask and
    // holds only the marked ones. Setting hp to 40 after the spawn gives mask 1, then 40, and no
    // name. With nothing marked, an update returns false although the zero mask has been written.
    bool OnSerialize(NetWriter& w, bool initial) override {
        const std::uint64_t mask = initial ? (kHp | kName) : syncVarDirtyBits();
        if (!initial) w.WritePackedUInt64(mask);
        if (mask & kHp) w.WritePackedInt32(hp);
        if (mask & kName) w.WriteString(name);
        return initial || mask != 0;
    }
    // Must mirror OnSerialize exactly: the mask is read only for an update, then hp before name. A
    // variable whose bit is clear keeps its old value, which is why the name survives an update of
    // hp alone.
    void OnDeserialize(NetReader& r, bool initial) override {
        const std::uint64_t mask = initial ? (kHp | kName) : r.ReadPackedUInt64();
        if (mask & kHp) hp = r.ReadPackedInt32();
        if (mask & kName) name = r.ReadText();
    }
    // The writer holds the arguments alone, in the encoding the CmdFire handler reads. The call
    // itself goes by name.
    void Fire(int gun) {
        NetWriter w;
        w.WritePackedInt32(gun);
        SendCommand("CmdFire", w);
    }
    // The counterpart from server to clients. A tank records the argument in rpcs only where the
    // call is actually run.
    void OnFired(int gun) {
        NetWriter w;
        w.WritePackedInt32(gun);
        SendRpc("RpcOnFired", w);
    }
};

// Turns the notifications into strings in the order they arrive, so a test can compare a whole
// sequence or look for one event. Connection events on the server side carry the connection's
// number.
struct Recorder : NetworkManager {
    std::vector<std::string> events;
    void OnStartServer() override { events.push_back("server start"); }
    void OnServerConnect(NetworkConnection& c) override { events.push_back("server connect " + std::to_string(c.connectionId)); }
    void OnServerDisconnect(NetworkConnection& c) override { events.push_back("server disconnect " + std::to_string(c.connectionId)); }
    void OnServerError(NetworkConnection& c, int code) override { events.push_back("server error " + std::to_string(code)); }
    void OnServerAddPlayer(NetworkConnection& c) override { events.push_back("add player " + std::to_string(c.connectionId)); }
    void OnClientConnect(NetworkConnection&) override { events.push_back("client connect"); }
    void OnClientDisconnect(NetworkConnection&) override { events.push_back("client disconnect"); }
    // Matches the full text against everything recorded so far. Nothing is ever removed, so an
    // event once seen stays seen.
    bool Saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

// Host and clients register this maker under the same name, so a spawn builds the same set of
// components on both ends. The maker applies the position and rotation itself.
Entity* MakeTank(const Vector3& p, const Quaternion& q) {
    Entity* e = Entity::Create("Tank");
    e->AddComponent<NetworkIdentity>();
    e->AddComponent<Tank>();
    e->transform().SetPositionAndRotation(p, q);
    return e;
}

// Null while the object is unknown to that manager, so it can serve directly as a condition to
// wait for.
Tank* TankOf(NetworkManager& m, std::uint32_t netId) {
    NetworkIdentity* id = m.FindObject(netId);
    return id ? id->GetComponent<Tank>() : nullptr;
}

// Counted up from the first number left to games, which keeps it clear of the layer's own message
// types.
constexpr MessageType kEcho = kFirstGameMessage + 7;

struct Text : MessageBase {
    std::string text;
    void Deserialize(NetReader& r) override { text = r.ReadText(); }
    void Serialize(NetWriter& w) const override { w.WriteString(text); }
};

// GoogleTest builds a new fixture for each test, so the host starts without connections, handlers
// or recorded events every time.
class NetworkManagerTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The port
    // really bound is known from listenPort only after the host has started.
    void SetUp() override {
        Runtime::Reset();
        host.settings.serverBindAddress = "127.0.0.1";
        host.settings.networkPort = 0;
        host.RegisterTemplate("Tank", MakeTank);
    }
    // The managers shut down before the runtime is reset, because Shutdown destroys the networked
    // objects they spawned. Several tests have already shut a manager down by then, so a second
    // Shutdown must do no harm.
    void TearDown() override {
        for (auto& c : clients) c->Shutdown();
        host.Shutdown();
        Runtime::Reset();
    }
    // Copies the host's port now, so a client that is meant to connect must be added after the
    // host has started. The reference stays valid when more clients are added, since the vector
    // holds pointers.
    Recorder& AddClient() {
        auto c = std::make_unique<Recorder>();
        c->settings.networkAddress = "127.0.0.1";
        c->settings.networkPort = host.listenPort();
        c->RegisterTemplate("Tank", MakeTank);
        clients.push_back(std::move(c));
        return *clients.back();
    }
    // Polls every manager until the condition holds, for a few seconds at most.
    bool Pump(const std::function<bool()>& done) {
        // Each round polls the host, then the clients, and only then tests the condition. At least
        // one round runs even if the condition already holds, and 3000 rounds with a 1 ms sleep
        // give up after three seconds or a little more.
        for (int i = 0; i < 3000; ++i) {
            host.Poll();
            for (auto& c : clients) c->Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Waits for the client's own view of the connection, so a test that needs the server's view
    // still has to wait for that. It uses EXPECT because ASSERT works only in functions that
    // return void.
    Recorder& Connected() {
        Recorder& c = AddClient();
        EXPECT_TRUE(c.StartClient());
        EXPECT_TRUE(Pump([&] { return c.isClientConnected(); }));
        return c;
    }
    Recorder host;
    std::vector<std::unique_ptr<Recorder>> clients;
    TestSupport::LogCapture log;
};

TEST_F(NetworkManagerTest, HostAndClientConnectAndMessagesTravelBothWays) {
    ASSERT_TRUE(host.StartHost());
    EXPECT_TRUE(host.isHost());
    ASSERT_TRUE(Pump([&] { return host.isClientConnected(); }));
    Recorder& c = Connected();
    EXPECT_TRUE(Pump([&] { return host.liveConnectionCount() == 2; }));
    // The host's own client gets number 0 and the first remote one gets 1. Later tests rely on
    // this numbering.
    EXPECT_EQ(host.events, (std::vector<std::string>{"server start", "server connect 0", "client connect", "server connect 1"}));
    EXPECT_EQ(c.events, (std::vector<std::string>{"client connect"}));

    std::vector<std::string> atServer, atClient;
    // Would leave a text starting with "first" if it ever ran. The next registration for the same
    // type has to displace it.
    host.RegisterServerHandler(kEcho, [&](NetworkMessage& m) { atServer.push_back("first " + m.ReadMessage<Text>().text); });
    host.RegisterServerHandler(kEcho, [&](NetworkMessage& m) {
        // Reading moves the reader forward, so the message is read once and the result used for
        // both the record and the reply.
        const Text t = m.ReadMessage<Text>();
        atServer.push_back(t.text + " from " + std::to_string(m.conn->connectionId));
        host.ServerSendToAll(kEcho, t);
    });
    c.RegisterClientHandler(kEcho, [&](NetworkMessage& m) { atClient.push_back(m.ReadMessage<Text>().text); });
    host.RegisterClientHandler(kEcho, [&](NetworkMessage& m) { atClient.push_back("host " + m.ReadMessage<Text>().text); });
    Text t;
    t.text = "hello";
    ASSERT_TRUE(c.ClientSend(kEcho, t));
    t.text = "mine";
    ASSERT_TRUE(host.ClientSend(kEcho, t));  // the host's own client goes through the same path
    // Two messages, each sent back to both the host's own client and the remote one, make four.
    ASSERT_TRUE(Pump([&] { return atClient.size() == 4; }));
    // The two messages arrive over different links, so their order is not fixed.
    std::sort(atServer.begin(), atServer.end());
    EXPECT_EQ(atServer, (std::vector<std::string>{"hello from 1", "mine from 0"})) << "the second handler replaced the first";

    c.Shutdown();
    EXPECT_TRUE(Pump([&] { return host.Saw("server disconnect 1"); }));
    EXPECT_EQ(c.events.back(), "client disconnect");
    EXPECT_TRUE(host.isClientConnected());
}

TEST_F(NetworkManagerTest, SpawnBringsTheStateBeforeStartAndChangesFollow) {
    ASSERT_TRUE(host.StartHost());
    Recorder& c = Connected();
    c.ClientReady();
    ASSERT_TRUE(Pump([&] { return c.isClientReady(); }));

    Entity* e = host.Instantiate("Tank", {1.0f, 2.0f, 3.0f}, Math::Identity());
    ASSERT_NE(e, nullptr);
    Tank* server = e->GetComponent<Tank>();
    server->SetHp(55);
    // Assigned without marking a change. It still arrives, because the full state sent with the
    // spawn writes both variables.
    server->name = "Lynx";
    server->items.Add({7});
    server->items.Add({8});
    ASSERT_TRUE(host.Spawn(e));
    const std::uint32_t netId = e->GetComponent<NetworkIdentity>()->netId();
    ASSERT_TRUE(Pump([&] { return TankOf(c, netId) != nullptr; }));
    Tank* copy = TankOf(c, netId);
    // A separate manager builds its own instance, even within one process. Only the host's own
    // client shares the server's objects.
    EXPECT_NE(copy, server);
    EXPECT_EQ(copy->hpAtStart, -1) << "Start has not run yet";
    // Polling creates the copy, but Start waits for a frame of the runtime. The state therefore
    // has time to arrive first.
    Runtime::RunFrames(1);
    EXPECT_EQ(copy->hpAtStart, 55);
    EXPECT_EQ(copy->itemsAtStart, 2u);
    EXPECT_EQ(copy->name, "Lynx");
    EXPECT_EQ(copy->entity()->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(copy->added.empty()) << "the full list is state, not changes";

    server->SetHp(40);
    server->items.Add({9});
    ASSERT_TRUE(Pump([&] { return copy->hp == 40 && copy->items.size() == 3; }));
    EXPECT_EQ(copy->name, "Lynx");
    EXPECT_EQ(copy->added, (std::vector<int>{9}));

    // A late joiner gets the list whole, then only the changes after it joined.
    Recorder& late = Connected();
    // The new item must reach the late client exactly once: inside the full list, and not again as
    // a change. A repeat would show as a second 10 in the comparison below.
    server->items.Add({10});  // pending while the late client becomes ready
    late.ClientReady();
    ASSERT_TRUE(Pump([&] { return late.isClientReady() && TankOf(late, netId); }));
    Tank* lateCopy = TankOf(late, netId);
    EXPECT_EQ(lateCopy->items.items(), (std::vector<Item>{{7}, {8}, {9}, {10}}));
    server->items.RemoveAt(0);
    server->items.Add({11});
    // The removal alone already makes 8 the first item but leaves three, so the size is checked
    // too. The list goes from 7, 8, 9, 10 to 8, 9, 10 and then to 8, 9, 10, 11.
    ASSERT_TRUE(Pump([&] { return lateCopy->items[0].value == 8 && copy->items[0].value == 8 && lateCopy->items.size() == 4; }));
    EXPECT_EQ(lateCopy->items.items(), (std::vector<Item>{{8}, {9}, {10}, {11}}));
    EXPECT_EQ(copy->items.items(), lateCopy->items.items());
    EXPECT_EQ(lateCopy->added, (std::vector<int>{11}));

    host.Destroy(e);
    EXPECT_TRUE(Pump([&] { return !c.FindObject(netId) && !late.FindObject(netId); }));
}

TEST_F(NetworkManagerTest, CommandsOnlyFromTheOwnerAndRemoteCallsNeverOnTheServerInstance) {
    ASSERT_TRUE(host.StartHost());
    ASSERT_TRUE(Pump([&] { return host.isClientConnected(); }));
    host.ClientReady();
    Recorder& owner = Connected();
    Recorder& other = Connected();
    owner.ClientReady();
    other.ClientReady();
    owner.ClientAddPlayer();
    // Asking for a player only raises the notification here, as Recorder creates nothing. The test
    // makes the object itself and assigns it below.
    ASSERT_TRUE(Pump([&] { return owner.isClientReady() && other.isClientReady() && host.Saw("add player 1"); }));

    Entity* e = host.Instantiate("Tank", {}, Math::Identity());
    // The number the client holds for its connection is the one the server uses, so it can be
    // passed straight to the host.
    ASSERT_TRUE(host.AddPlayerForConnection(owner.clientConnection()->connectionId, e));
    Tank* server = e->GetComponent<Tank>();
    const std::uint32_t netId = server->netId();
    ASSERT_TRUE(Pump([&] { return TankOf(owner, netId) && TankOf(other, netId) && server->isClient(); }));
    Tank* mine = TankOf(owner, netId);
    Tank* theirs = TankOf(other, netId);
    EXPECT_TRUE(mine->isLocalPlayer());
    EXPECT_FALSE(theirs->hasAuthority());
    EXPECT_FALSE(server->hasAuthority()) << "the host's client does not own it";

    mine->Fire(2);
    ASSERT_TRUE(Pump([&] { return server->commands.size() == 1; }));
    EXPECT_EQ(server->commands[0], 2);

    // The other client forges the command; the server refuses it and stays up.
    NetWriter forged;
    // The body of a command: the object's id, a one-byte index, the command's name and its
    // argument.
    forged.WriteUInt32(netId);
    forged.WriteByte(0);
    forged.WriteString("CmdFire");
    forged.WritePackedInt32(5);
    // Sends the raw body, going round the ownership check in SendCommand, so that the server's own
    // check is what gets tested.
    ASSERT_TRUE(other.clientConnection()->SendBytes(kMsgCommand, forged.bytes()));
    ASSERT_TRUE(Pump([&] { return log.Contains("CmdFire on object " + std::to_string(netId) + " refused"); }));
    EXPECT_EQ(server->commands, (std::vector<int>{2}));
    theirs->Fire(6);  // refused before it leaves
    server->Fire(7);  // the host's own client does not own it either
    EXPECT_EQ(server->commands, (std::vector<int>{2}));
    EXPECT_TRUE(other.isClientConnected());

    server->OnFired(3);
    ASSERT_TRUE(Pump([&] { return mine->rpcs.size() == 1 && theirs->rpcs.size() == 1; }));
    // The condition holds at once, so each call is a single round. Twenty of them give a wrongly
    // delivered call time to show up before the list is checked for being empty.
    for (int i = 0; i < 20; ++i) Pump([] { return true; });
    EXPECT_TRUE(server->rpcs.empty()) << "the host's server instance skips its own remote calls";
    EXPECT_EQ(mine->rpcs[0], 3);

    // Traffic in the wrong direction is dropped with its line.
    NetWriter rpc;
    rpc.WriteUInt32(netId);
    rpc.WriteByte(0);
    rpc.WriteString("RpcOnFired");
    rpc.WritePackedInt32(1);
    ASSERT_TRUE(owner.clientConnection()->SendBytes(kMsgRemoteCall, rpc.bytes()));
    // The same body as before, now sent from the server to a client. Connection 2 is the other
    // client, the second remote one to connect.
    ASSERT_TRUE(host.FindConnection(2)->SendBytes(kMsgCommand, forged.bytes()));
    EXPECT_TRUE(Pump([&] { return log.Contains("RPC RpcOnFired called on server.") && log.Contains("Command CmdFire called on client."); }));

    // A disconnect takes the player object off the network first.
    owner.Shutdown();
    ASSERT_TRUE(Pump([&] { return host.Saw("server disconnect 1") && !other.FindObject(netId); }));
    EXPECT_EQ(host.FindObject(netId), nullptr);
}

TEST_F(NetworkManagerTest, TheConnectionLimitCountsTheHostsOwnClient) {
    // The host's own client and the first remote one fill both places.
    host.settings.maxConnections = 2;
    ASSERT_TRUE(host.StartHost());
    Recorder& first = Connected();
    Recorder& second = AddClient();
    // Starting succeeds because the refusal comes only later, during polling. The client then
    // turns inactive without ever having reported a connection.
    ASSERT_TRUE(second.StartClient());
    EXPECT_TRUE(Pump([&] { return !second.isClientActive(); }));
    EXPECT_FALSE(second.Saw("client connect"));
    EXPECT_TRUE(log.Contains("the server is full"));
    EXPECT_TRUE(first.isClientConnected());
    EXPECT_EQ(host.liveConnectionCount(), 2);
}

// Raw sockets that misbehave, against a live server with a well-behaved client that must stay unaffected.
TEST_F(NetworkManagerTest, BadPeersCloseOnlyTheirOwnConnection) {
    // Short limits let each silent peer be dropped well within the time Pump allows. Pings every
    // 0.05 seconds from both ends keep the good client far below the 0.6 second idle limit.
    host.settings.handshakeTimeout = 0.3f;
    host.settings.idleTimeout = 0.6f;
    host.settings.keepAliveInterval = 0.05f;
    ASSERT_TRUE(host.StartHost());
    Recorder& good = Connected();
    good.settings.keepAliveInterval = 0.05f;
    std::vector<std::string> got;
    host.RegisterServerHandler(kEcho, [&](NetworkMessage& m) { got.push_back(m.ReadMessage<Text>().text); });

    asio::io_context ctx;
    const asio::ip::tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(host.listenPort()));
    // A valid handshake frame. Bytes sent after it are judged as ordinary traffic instead of
    // failing for want of a handshake.
    auto hello = [] {
        NetWriter w;
        w.WriteUInt32(0x4E564C48);
        return EncodeFrame(kMsgHello, w.bytes());
    };
    // The reason serves both as the label of a failed check and as the text the good client sends.
    // The last field is the part of the log line to wait for.
    struct Case {
        const char* why;
        std::vector<std::uint8_t> bytes;
        const char* logged;
    };
    std::vector<std::uint8_t> over = hello();
    over.insert(over.end(), {0x03, 0x00, 0x01, 0x00, 0x20, 0x00});  // 65539 bytes announced
    std::vector<std::uint8_t> badString = hello();
    const auto body = std::vector<std::uint8_t>{1, 0xFF, 0x7F, 'a'};  // a string that runs past its frame
    // The frame itself is well formed, so it passes the decoder and goes wrong only when its body
    // is read as a Text.
    const auto f = EncodeFrame(kEcho, body);
    badString.insert(badString.end(), f.begin(), f.end());
    // A frame starts with a four-byte length, low byte first, counting the two-byte type and the
    // body. The letters "GET " thus read as 542393671, far over the cap. A length of 5 covers the
    // type and three bytes of body, while a length of 1 cannot even hold the type.
    const Case cases[] = {
        {"text instead of frames", {'G', 'E', 'T', ' ', '/', '\r', '\n'}, "over the 65536 cap"},
        {"another frame instead of the handshake", {5, 0, 0, 0, 9, 0, 1, 2, 3}, "no handshake"},
        {"a frame too short for its type", {1, 0, 0, 0, 9}, "has no message type"},
        {"a frame over the cap", over, "over the 65536 cap"},
        {"a body that lies about a string", badString, "malformed message of type"},
        {"connected, then silent", {}, "no handshake within"},
        {"handshake, then silent", hello(), "silent for"},
    };
    for (const Case& c : cases) {
        // A new socket for each case, kept open until the end of the round, so it is the host that
        // ends the connection and not the peer.
        asio::ip::tcp::socket s(ctx);
        s.connect(ep);
        if (!c.bytes.empty()) asio::write(s, asio::buffer(c.bytes));
        // Two cases share the same log text, so what counts is one more line than before. Taking
        // the count after the write is early enough, because the host reads nothing until it is
        // polled.
        const int seen = log.Count(c.logged);
        ASSERT_TRUE(Pump([&] { return log.Count(c.logged) > seen; })) << c.why;
        // Back to the host's own client and the good one.
        EXPECT_TRUE(Pump([&] { return host.liveConnectionCount() == 2; })) << c.why;
        // The well-behaved client still talks.
        Text t;
        t.text = c.why;
        ASSERT_TRUE(good.ClientSend(kEcho, t)) << c.why;
        // Each case has its own text, so a message left from an earlier case cannot satisfy this.
        ASSERT_TRUE(Pump([&] { return !got.empty() && got.back() == c.why; })) << c.why;
        EXPECT_TRUE(good.isClientConnected()) << c.why;
    }
    EXPECT_TRUE(host.isServerActive());
    EXPECT_EQ(host.liveConnectionCount(), 2);
}

TEST_F(NetworkManagerTest, AddressesOutsideLoopbackAreRefusedWhileTestsRun) {
    ::setenv("HALVORN_TEST", "1", 1);
    // This address stands for all network interfaces, not just loopback, so the host must refuse
    // to start.
    host.settings.serverBindAddress = "0.0.0.0";
    EXPECT_FALSE(host.StartHost());
    Recorder& c = AddClient();
    c.settings.networkAddress = "192.168.43.1";
    EXPECT_FALSE(c.StartClient());
    EXPECT_TRUE(log.Contains("loopback only"));
    // The same manager is started again, so a refused start must leave it fit for use.
    host.settings.serverBindAddress = "localhost";
    EXPECT_TRUE(host.StartHost()) << "the loopback name is a loopback address";
}

}  // namespace
}  // namespace Engine::Net

namespace Engine::Net {
namespace {

TEST_F(NetworkManagerTest, TheFrameLoopPollsOnTheMainThread) {
    ASSERT_TRUE(host.StartHost());
    host.PollEveryFrame(true);
    Recorder& c = AddClient();
    c.PollEveryFrame(true);
    ASSERT_TRUE(c.StartClient());
    // Runs frames instead of using Pump, which would call Poll itself and hide a frame hook that
    // does not work.
    for (int i = 0; i < 3000 && !c.isClientConnected(); ++i) {
        Runtime::RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(c.isClientConnected());
    EXPECT_TRUE(host.Saw("server connect 1"));
    c.PollEveryFrame(false);
    host.PollEveryFrame(false);
}

}  // namespace
}  // namespace Engine::Net

namespace Engine::Net {
namespace {

// Leaving from inside a handler (a "match over" message, a kick) must not pull the connection from under the
// frames still queued behind it.
TEST_F(NetworkManagerTest, AHandlerMayShutTheManagerDown) {
    ASSERT_TRUE(host.StartHost());
    Recorder& c = Connected();
    // Shared by both handlers: one call on the client, then one on the server, make two.
    int handled = 0;
    c.RegisterClientHandler(kEcho, [&](NetworkMessage&) {
        ++handled;
        c.Shutdown();
    });
    host.RegisterServerHandler(kEcho, [&](NetworkMessage& m) {
        ++handled;
        host.Shutdown();
    });
    Text t;
    t.text = "bye";
    // All three are sent before the next poll, so the later ones can already be waiting when the
    // first one shuts the client down.
    for (int i = 0; i < 3; ++i) host.ServerSendTo(1, kEcho, t);
    ASSERT_TRUE(Pump([&] { return !c.isClientActive(); }));
    EXPECT_EQ(handled, 1) << "frames behind the shutdown are not handled";
    EXPECT_EQ(c.events.back(), "client disconnect");
    // The same in the other direction, over the host's in-process link. The handler shuts down the
    // very server that is delivering to it.
    for (int i = 0; i < 3; ++i) host.ClientSend(kEcho, t);
    ASSERT_TRUE(Pump([&] { return !host.isServerActive(); }));
    EXPECT_EQ(handled, 2);
    for (int i = 0; i < 50; ++i) {  // a while more, over the closed connections
        host.Poll();
        c.Poll();
    }
}

}  // namespace
}  // namespace Engine::Net

namespace Engine::Net {
namespace {

TEST_F(NetworkManagerTest, ATextTooLongIsNotSentAndThePlayerObjectCanBeTakenOff) {
    ASSERT_TRUE(host.StartHost());
    Recorder& c = Connected();
    c.ClientReady();
    ASSERT_TRUE(Pump([&] { return c.isClientReady(); }));
    Text t;
    // A text of exactly this length is already refused. The send returns false and the connection
    // stays up.
    t.text = std::string(kMaxStringBytes, 'a');
    EXPECT_FALSE(c.ClientSend(kEcho, t));
    EXPECT_TRUE(log.Contains("not sent: a text of 32768 bytes or more cannot be written"));

    Entity* e = host.Instantiate("Tank", {}, Math::Identity());
    const int id = c.clientConnection()->connectionId;
    ASSERT_TRUE(host.AddPlayerForConnection(id, e));
    const std::uint32_t netId = e->GetComponent<NetworkIdentity>()->netId();
    ASSERT_TRUE(Pump([&] { return TankOf(c, netId) != nullptr; }));
    EXPECT_EQ(host.FindConnection(id)->playerObject, e->GetComponent<NetworkIdentity>());
    // Takes away the object but not the connection. The object is destroyed by this, so neither it
    // nor its components may be used afterwards.
    host.DestroyPlayerForConnection(id);
    EXPECT_EQ(host.FindConnection(id)->playerObject, nullptr);
    EXPECT_TRUE(Pump([&] { return c.FindObject(netId) == nullptr; }));
    EXPECT_TRUE(c.isClientConnected());
}

}  // namespace
}  // namespace Engine::Net

namespace Engine::Net {
namespace {

// A frame that takes long (a map load) silences every link at once; the host's own in-process client is never
// timed out for it, only remote peers are.
TEST_F(NetworkManagerTest, TheHostsOwnClientIsNeverTimedOut) {
    // With pings 10 seconds apart, nothing breaks the silence during the 0.3 second sleep, so both
    // links are three times over the 0.1 second limit.
    host.settings.idleTimeout = 0.1f;
    host.settings.keepAliveInterval = 10.0f;
    ASSERT_TRUE(host.StartHost());
    Recorder& c = Connected();
    c.settings.keepAliveInterval = 10.0f;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Of the two connections only the host's own remains. The checks below make sure it was the
    // remote one that went.
    ASSERT_TRUE(Pump([&] { return host.liveConnectionCount() == 1; }));
    EXPECT_TRUE(host.isClientConnected());
    EXPECT_TRUE(host.Saw("server connect 0"));
    EXPECT_FALSE(host.Saw("server disconnect 0"));
    EXPECT_TRUE(host.Saw("server disconnect 1"));
}

}  // namespace
}  // namespace Engine::Net
