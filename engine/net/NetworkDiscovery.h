// Finding hosts on the local network: a client broadcasts a request over UDP, every listening host answers
// to the sender with its text (the game puts what a joiner needs there), and the client reports each answer
// with the host's address. Polled on the main thread like the manager.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine::Net {

struct DiscoverySettings {
    std::string broadcastAddress = "255.255.255.255";  // where a client's request goes
    int broadcastPort = 47777;                          // where hosts listen
    std::string listenAddress = "0.0.0.0";              // where a host listens
    std::string broadcastData;                          // a host's answer
};

class NetworkDiscovery {
public:
    NetworkDiscovery();
    virtual ~NetworkDiscovery();
    NetworkDiscovery(const NetworkDiscovery&) = delete;
    NetworkDiscovery& operator=(const NetworkDiscovery&) = delete;

    DiscoverySettings settings;

    // Listens for requests and answers each. False (with a log line) when the port cannot be bound.
    bool StartAsServer();
    // Opens the socket answers come back to; Broadcast sends one request.
    bool StartAsClient();
    bool Broadcast();
    void StopBroadcast();
    void Poll();

    bool running() const;
    int listenPort() const;  // the bound port of a listening host (what 0 got)

    // Each answer: the host's address (no port) and its text.
    std::function<void(const std::string& fromAddress, const std::string& data)> onReceivedBroadcast;
    virtual void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data) {
        if (onReceivedBroadcast) onReceivedBroadcast(fromAddress, data);
    }

private:
    struct Io;
    std::unique_ptr<Io> io_;
};

// The request and answer datagrams; false when the bytes are not one.
std::string EncodeDiscoveryRequest(const std::string& version);
bool DecodeDiscoveryRequest(const std::string& bytes, std::string& version);
std::string EncodeDiscoveryAnswer(const std::string& data);
bool DecodeDiscoveryAnswer(const std::string& bytes, std::string& data);

}  // namespace Engine::Net
