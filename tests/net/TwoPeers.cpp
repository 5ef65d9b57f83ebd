// Two processes of the game on 127.0.0.1: started without arguments the program starts itself as a host and
// as a client and passes when both do. The host spawns a networked vehicle for each player; each side must
// see the other's changes to a variable and a list, a command must reach the server from each side and a remote
// call come back to the client, and a game message must be relayed. Every step is printed, so a failure shows
// where it stopped.
#include "engine/core/Log.h"
#include "engine/net/NetworkManager.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/state/GameDataManager.h"
#include "multiplayer/net/NetMessages.h"
#include "multiplayer/net/NetPlayerState.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace Engine;
using namespace Engine::Net;
using namespace Halvorn::Core;
using namespace Halvorn::Core::MultiPlayer;

// The first program argument picks one of three roles: a launcher that runs this same executable
// twice, a host or a client. The launcher learns the host's port through a file, passes it to the
// client and turns both exit codes into one result. Host and client each advance in RunUntil,
// which runs frames until a condition holds; network handlers only record what arrived, and the
// conditions read those records. Two chat lines keep the sides in step: "guest started" lets the
// host begin its changes, and "guest saw everything" comes before the client leaves.
extern char** environ;

namespace {

// Set first thing in RunHost and RunClient, because both processes write to the same inherited
// stderr and their lines mix.
const char* gRole = "test";

void Step(const std::string& s) { std::fprintf(stderr, "[%s] %s\n", gRole, s.c_str()); }

// Both peers build this same type, and the records show how far a call got. Fire(3) on the client
// sends CmdUserFire, the server's instance appends 3 to commands and sends RpcOnFired, and the
// client's instance appends 3 to rpcs.
struct PeerTank : NetworkBehaviour {
    NetPlayerSyncState s;
    SyncList<BuildingDamageData> fallen;
    // A snapshot taken in Start, so that a later update of syncHP cannot hide an initial state
    // that came too late. It stays -1 until Start has run.
    int hpAtStart = -1;
    std::string nickAtStart;
    bool started = false;
    std::vector<int> commands;  // guns fired by command, on the server
    std::vector<int> rpcs;      // guns reported by remote call, on a client

    PeerTank() {
        // The list is registered on its own because OnSerialize below writes only the fields of s.
        RegisterSyncList(fallen);
        RegisterCommand("CmdUserFire", [this](NetReader& r) {
            CmdUserFireArgs a;
            a.Deserialize(r);
            const int gun = std::get<0>(a.values).value;
            commands.push_back(gun);
            NetWriter w;
            RpcOnFiredArgs(PackedInt{gun}).Serialize(w);
            SendRpc("RpcOnFired", w);
        });
        RegisterRpc("RpcOnFired", [this](NetReader& r) {
            RpcOnFiredArgs a;
            a.Deserialize(r);
            rpcs.push_back(std::get<0>(a.values).value);
        });
    }
    void Start() override {
        started = true;
        hpAtStart = s.syncHP;
        nickAtStart = s.syncNickName;
    }
    bool OnSerialize(NetWriter& w, bool initial) override { return s.fields.Write(w, initial, syncVarDirtyBits()); }
    void OnDeserialize(NetReader& r, bool initial) override { s.fields.Read(r, initial); }
    void Fire(int gun) {
        NetWriter w;
        CmdUserFireArgs(PackedInt{gun}).Serialize(w);
        SendCommand("CmdUserFire", w);
    }
};

// Host and client register this function under the same template name, so a vehicle spawned by the
// host gets the same components on the client.
Entity* MakeTank(const Vector3& p, const Quaternion& q) {
    Entity* e = Entity::Create("NetPlayerPrefab");
    e->AddComponent<NetworkIdentity>();
    e->AddComponent<PeerTank>();
    e->transform().SetPositionAndRotation(p, q);
    return e;
}

// Searches by the synchronised nick, so the same lookup works on either peer. It gives null until
// a vehicle with that nick has been spawned, which is why callers repeat it inside RunUntil.
PeerTank* FindTank(NetworkManager& m, const std::string& nick) {
    for (NetworkIdentity* id : m.spawnedObjects())
        if (auto* t = id->GetComponent<PeerTank>(); t && t->s.syncNickName == nick) return t;
    return nullptr;
}

// Runs frames (the manager polls at the start of each) until done or the time is up.
bool RunUntil(const std::function<bool()>& done, const std::string& what, double seconds = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // At least one frame runs before the condition is first tested, even if it already holds. The
    // time limit is looked at between frames only, so a frame that blocks is not cut short.
    while (std::chrono::steady_clock::now() < end) {
        Runtime::RunFrames(1);
        if (done()) {
            Step(what);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Step("timed out waiting for: " + what);
    return false;
}

struct HostManager : NetworkManager {
    bool guestLeft = false;
    std::vector<std::string> chat;
    void OnServerConnect(NetworkConnection& c) override {
        RoomInfoMsg m;
        m.roomInfo.currentNumber = liveConnectionCount();
        m.roomInfo.roomName = "Two peers";
        c.Send(kMsgRoomInfo, m);
    }
    void OnServerAddPlayer(NetworkConnection& c) override {
        // The host's own player stands at x = 0 and the guest at x = 10. The nicks set below are
        // the keys that FindTank looks for on both sides.
        Entity* e = Instantiate("NetPlayerPrefab", {c.isLocal ? 0.0f : 10.0f, 0.0f, 0.0f}, Math::Identity());
        auto* t = e->GetComponent<PeerTank>();
        t->s.syncNickName = c.isLocal ? "host" : "guest";
        t->s.syncHP = 90;  // the initial state, seen before Start on every peer
        // This is item 0 of the list. The host later adds {5}, so the client expects two items
        // with 5 at index 1.
        t->fallen.Add({1});
        AddPlayerForConnection(c.connectionId, e);
    }
    void OnServerDisconnect(NetworkConnection& c) override {
        if (!c.isLocal) guestLeft = true;
    }
};

int RunHost(const std::string& portFile) {
    gRole = "host";
    HostManager host;
    host.settings.serverBindAddress = "127.0.0.1";
    // Port 0 lets the system pick a free port; the real number is known from listenPort() only
    // after StartHost.
    host.settings.networkPort = 0;
    host.RegisterTemplate("NetPlayerPrefab", MakeTank);
    // The server relays every chat line to all, as the game's manager does.
    host.RegisterServerHandler(kMsgChat, [&](NetworkMessage& m) {
        const ChatMsg msg = m.ReadMessage<ChatMsg>();
        host.chat.push_back(msg.chat.content);
        host.ServerSendToAll(kMsgChat, msg);
    });
    // The host is also a client of itself and receives these messages too. Its handlers read the
    // body and drop it, since the server handler above already records the chat.
    host.RegisterClientHandler(kMsgRoomInfo, [](NetworkMessage& m) { m.ReadMessage<RoomInfoMsg>(); });
    host.RegisterClientHandler(kMsgChat, [](NetworkMessage& m) { m.ReadMessage<ChatMsg>(); });
    host.PollEveryFrame(true);
    if (!host.StartHost()) return 1;
    {
        // The number is written under another name and then renamed, so the launcher sees either
        // no file or the whole port, never its first few digits. The temporary stream closes at
        // the end of this statement, before the rename.
        std::ofstream(portFile + ".tmp") << host.listenPort();
        std::filesystem::rename(portFile + ".tmp", portFile);
    }
    Step("hosting on 127.0.0.1:" + std::to_string(host.listenPort()));
    if (!RunUntil([&] { return host.isClientConnected(); }, "own client connected")) return 1;
    host.ClientReady();
    host.ClientAddPlayer();
    PeerTank* mine = nullptr;
    PeerTank* guest = nullptr;
    if (!RunUntil([&] { return (mine = FindTank(host, "host")) && mine->isLocalPlayer(); }, "own vehicle spawned and owned"))
        return 1;
    if (!RunUntil([&] {
            guest = FindTank(host, "guest");
            NetworkConnection* c = guest ? host.FindConnection(guest->identity()->ownerConnectionId()) : nullptr;
            return c && c->isReady;
        }, "the guest's vehicle spawned"))
        return 1;
    // The guest sends this line only after checking its starting values. Changing the hit points
    // earlier could make it find 77 where it expects 90.
    if (!RunUntil([&] { return !host.chat.empty() && host.chat[0] == "guest started"; }, "the guest's vehicle started there"))
        return 1;
    // Changes on the server: a variable and a list of the guest's vehicle.
    guest->s.syncHP = 77;
    // Marks the change by hand; OnSerialize passes the behaviour's dirty bits on to the field
    // writer.
    guest->SetDirtyBit(0x100);
    guest->fallen.Add({5});
    // A command from the host's own client runs on the server at once; its remote call goes to the guest.
    mine->Fire(1);
    // No frame is run in between, so this holds only if Fire calls the handler before it returns.
    // The comma expression prints the message and then returns 1 as the exit code.
    if (mine->commands != std::vector<int>{1}) return Step("the host's own command did not run"), 1;
    if (!RunUntil([&] { return guest->commands == std::vector<int>{3}; }, "the guest's command reached the server")) return 1;
    if (!RunUntil([&] { return !host.chat.empty() && host.chat.back() == "guest saw everything"; }, "the guest's chat line arrived"))
        return 1;
    // Before the guest leaves: its vehicle goes off the network (and is destroyed here) with its connection.
    if (!mine->rpcs.empty() || !guest->rpcs.empty()) return Step("a remote call ran on the server's instance"), 1;
    // The guest's vehicle may be destroyed while frames run below. The reference then tests false,
    // whereas the plain guest pointer must not be read after that wait.
    Engine::Ref<PeerTank> guestRef(guest);
    if (!RunUntil([&] { return host.guestLeft; }, "the guest left")) return 1;
    if (!mine->rpcs.empty() || (guestRef && !guestRef->rpcs.empty()))
        return Step("a remote call ran on the server's instance"), 1;
    host.Shutdown();
    Step("done");
    return 0;
}

int RunClient(int port) {
    gRole = "client";
    NetworkManager client;
    client.settings.networkAddress = "127.0.0.1";
    client.settings.networkPort = port;
    client.RegisterTemplate("NetPlayerPrefab", MakeTank);
    std::string version;
    std::vector<std::string> chat;
    client.RegisterClientHandler(kMsgRoomInfo, [&](NetworkMessage& m) { version = m.ReadMessage<RoomInfoMsg>().roomInfo.localVersion; });
    client.RegisterClientHandler(kMsgChat, [&](NetworkMessage& m) { chat.push_back(m.ReadMessage<ChatMsg>().chat.content); });
    client.PollEveryFrame(true);
    if (!client.StartClient()) return 1;
    // An empty version means the room information has not been read yet, so being connected is not
    // enough to go on.
    if (!RunUntil([&] { return client.isClientConnected() && !version.empty(); }, "connected, room information read")) return 1;
    if (version != GameDataManager::LocalVersion) return Step("the server's version is " + version), 1;
    client.ClientReady();
    client.ClientAddPlayer();
    PeerTank* mine = nullptr;
    PeerTank* hosts = nullptr;
    if (!RunUntil([&] {
            mine = FindTank(client, "guest");
            hosts = FindTank(client, "host");
            // Being spawned is not enough: hpAtStart and nickAtStart hold real values only once
            // Start has run.
            return mine && hosts && mine->started && hosts->started;
        }, "both vehicles spawned and started"))
        return 1;
    if (mine->hpAtStart != 90 || mine->nickAtStart != "guest" || mine->fallen.size() < 1)
        return Step("the initial state was not there before Start: hit points " + std::to_string(mine->hpAtStart) +
                    ", nick " + mine->nickAtStart + ", " + std::to_string(mine->fallen.size()) + " list items"), 1;
    if (!mine->isLocalPlayer() || hosts->hasAuthority()) return Step("ownership is wrong"), 1;
    ChatMsg started;
    started.chat = {"guest", "guest started"};
    client.ClientSend(kMsgChat, started);
    if (!RunUntil([&] { return mine->s.syncHP == 77 && mine->fallen.size() == 2 && mine->fallen[1].buildingIndex == 5; },
                  "the server's variable and list changes arrived"))
        return 1;
    // The 1 comes from the host's mine->Fire(1), and it arrives on the client's copy of the host's
    // vehicle.
    if (!RunUntil([&] { return hosts->rpcs == std::vector<int>{1}; }, "the remote call for the host's shot arrived")) return 1;
    hosts->Fire(9);  // not ours: refused before it leaves
    mine->Fire(3);
    if (!RunUntil([&] { return mine->rpcs == std::vector<int>{3}; }, "our command came back as a remote call")) return 1;
    ChatMsg line;
    line.chat = {"guest", "guest saw everything"};
    client.ClientSend(kMsgChat, line);
    // Waiting for its own line to come back proves that the server has received it before Shutdown
    // closes the connection.
    if (!RunUntil([&] { return !chat.empty() && chat.back() == "guest saw everything"; }, "the chat line was relayed")) return 1;
    client.Shutdown();
    Step("done");
    return 0;
}

pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // /proc/self/exe starts this very binary whatever the working directory or the spelling of
    // argv[0]. The argument array has to end with a null pointer, and -1 reports that no process
    // was started.
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Gives the child's own exit code, 128 if a signal ended it, or 124 if it had to be killed at the
// deadline. The waitpid after the kill collects the child so that no zombie remains.
int Wait(pid_t pid, std::chrono::steady_clock::time_point until) {
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return 124;
}

int RunBoth(const std::string& self) {
    // The process id in the name keeps runs at the same time from reading each other's port file.
    const auto dir = std::filesystem::temp_directory_path() / ("halvorn-two-peers-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string portFile = (dir / "port").string();
    // One deadline for everything: the wait for the port, the client and the host share these 45
    // seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(45);
    const pid_t host = Start({self, "--host", portFile});
    if (host < 0) return 1;
    std::string port;
    while (std::chrono::steady_clock::now() < until && port.empty()) {
        // Until the host has renamed its file into place, the read fails, port stays empty and the
        // loop tries again.
        std::ifstream(portFile) >> port;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Without a port no client is started and its code counts as 1, but the host is still waited
    // for, and killed if need be, before the directory is removed.
    const pid_t client = port.empty() ? -1 : Start({self, "--client", port});
    const int clientCode = client < 0 ? 1 : Wait(client, until);
    const int hostCode = Wait(host, until);
    std::filesystem::remove_all(dir);
    std::fprintf(stderr, "host exited %d, client exited %d\n", hostCode, clientCode);
    return hostCode == 0 && clientCode == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Debug::SetConsoleEcho(false);
    Runtime::Reset();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--host" && argc > 2) return RunHost(argv[2]);
    if (mode == "--client" && argc > 2) return RunClient(std::stoi(argv[2]));
    // argv[0] is handed on as the children's own first argument, so the mode lands at index 1
    // where the checks above look for it.
    return RunBoth(argv[0]);
}
