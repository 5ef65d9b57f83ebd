/*
 * Lets a client find hosts over UDP by exchanging two small datagrams, each a magic number
 * followed by one string. Both roles share a single socket and a single pending receive, whose
 * handler only stores datagrams. Poll runs that handler and then does the real work: a server
 * answers matching requests and a client reports answers. Nothing moves unless Poll is called, so
 * handlers and callbacks run on the calling thread.
 */
#include "engine/net/NetworkDiscovery.h"

#include "engine/core/Log.h"
#include "engine/net/NetCodec.h"
#include "engine/platform/NetworkGuard.h"

// Has to come before asio.hpp, which reads it to build without Boost.
#define ASIO_STANDALONE 1
#include <asio.hpp>

#include <array>

namespace Engine::Net {

namespace {
constexpr std::uint32_t kRequestMagic = 0x3F564C48;  // "HLV?"
constexpr std::uint32_t kAnswerMagic = 0x21564C48;   // "HLV!"
constexpr const char* kProtocolVersion = "1";

// An empty result means the text could not be written. It cannot be mistaken for a datagram,
// because a good one holds at least the magic.
std::string Encode(std::uint32_t magic, const std::string& text) {
    NetWriter w;
    w.WriteUInt32(magic);
    w.WriteString(text);
    if (!w.ok()) return {};
    return std::string(w.bytes().begin(), w.bytes().end());
}

// AtEnd refuses trailing bytes. After a matching magic, text is overwritten even when the result
// is false, so callers must test the result first.
bool Decode(std::uint32_t magic, const std::string& bytes, std::string& text) {
    NetReader r({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (r.ReadUInt32() != magic) return false;
    text = r.ReadText();
    return r.ok() && r.AtEnd();
}
}  // namespace

std::string EncodeDiscoveryRequest(const std::string& version) { return Encode(kRequestMagic, version); }
bool DecodeDiscoveryRequest(const std::string& bytes, std::string& version) { return Decode(kRequestMagic, bytes, version); }
std::string EncodeDiscoveryAnswer(const std::string& data) { return Encode(kAnswerMagic, data); }
bool DecodeDiscoveryAnswer(const std::string& bytes, std::string& data) { return Decode(kAnswerMagic, bytes, data); }

// The pending receive writes into buf and from and its handler holds this, so Io must stay in
// place while a receive is open. The socket is declared after ctx and so is destroyed before the
// context it uses.
struct NetworkDiscovery::Io {
    asio::io_context ctx;
    std::unique_ptr<asio::ip::udp::socket> socket;
    bool isServer = false;
    std::array<char, 2048> buf{};
    asio::ip::udp::endpoint from;
    std::vector<std::pair<asio::ip::udp::endpoint, std::string>> received;

    void Read() {
        socket->async_receive_from(asio::buffer(buf), from, [this](const asio::error_code& ec, std::size_t n) {
            if (!socket) return;
            if (!ec) received.emplace_back(from, std::string(buf.data(), n));
            // Each completion starts the next receive, which keeps exactly one open. Closing the
            // socket aborts the receive and ends the chain; another error does not end the
            // listening.
            if (ec != asio::error::operation_aborted) Read();
        });
    }
    void Run() {
        // A context that runs out of work stops, and poll then does nothing until restart. This
        // happens after StopBroadcast, so a second start depends on it.
        if (ctx.stopped()) ctx.restart();
        ctx.poll();
    }
};

NetworkDiscovery::NetworkDiscovery() : io_(std::make_unique<Io>()) {}
NetworkDiscovery::~NetworkDiscovery() { StopBroadcast(); }

bool NetworkDiscovery::StartAsServer() {
    StopBroadcast();
    if (!NetworkGuard::IsAllowed(settings.listenAddress)) {
        Debug::LogError("Network discovery: may not listen on " + settings.listenAddress + " (loopback only)");
        return false;
    }
    asio::error_code ec;
    // make_address parses numeric addresses only, hence the replacement for localhost.
    const auto addr = asio::ip::make_address(settings.listenAddress == "localhost" ? std::string("127.0.0.1") : settings.listenAddress, ec);
    // The range is checked before the cast to unsigned short, where 65536 would become 0. Port 0
    // is allowed here: the system picks a free port and listenPort tells which.
    if (ec || settings.broadcastPort < 0 || settings.broadcastPort > 65535) {
        Debug::LogError("Network discovery: " + settings.listenAddress + ":" + std::to_string(settings.broadcastPort) +
                        " is not an address to listen on");
        return false;
    }
    auto s = std::make_unique<asio::ip::udp::socket>(io_->ctx);
    const asio::ip::udp::endpoint ep(addr, static_cast<unsigned short>(settings.broadcastPort));
    s->open(ep.protocol(), ec);
    // Has to be set before bind to have an effect. Each step runs only if the one before
    // succeeded, so ec keeps the first error.
    if (!ec) s->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) s->bind(ep, ec);
    if (ec) {
        Debug::LogError("Network discovery: cannot listen on " + settings.listenAddress + ":" +
                        std::to_string(settings.broadcastPort) + ": " + ec.message());
        return false;
    }
    // Stored only once bound, so a failed start leaves running() false.
    io_->socket = std::move(s);
    io_->isServer = true;
    io_->Read();
    return true;
}

bool NetworkDiscovery::StartAsClient() {
    StopBroadcast();
    asio::error_code ec;
    auto s = std::make_unique<asio::ip::udp::socket>(io_->ctx);
    s->open(asio::ip::udp::v4(), ec);
    // Without this option the system refuses to send to a broadcast address.
    if (!ec) s->set_option(asio::socket_base::broadcast(true), ec);
    // Port 0 takes any free port; hosts answer to the sender's endpoint, so they need not know it
    // beforehand.
    if (!ec) s->bind(asio::ip::udp::endpoint(asio::ip::udp::v4(), 0), ec);
    if (ec) {
        Debug::LogError("Network discovery: cannot open the socket: " + ec.message());
        return false;
    }
    io_->socket = std::move(s);
    io_->isServer = false;
    io_->Read();
    return true;
}

// True means the system took the datagram, not that a host received it. Unlike for listening, port
// 0 is refused, as it is no destination.
bool NetworkDiscovery::Broadcast() {
    if (!io_->socket || io_->isServer) return false;
    if (!NetworkGuard::IsAllowed(settings.broadcastAddress)) {
        Debug::LogError("Network discovery: may not send to " + settings.broadcastAddress + " (loopback only)");
        return false;
    }
    asio::error_code ec;
    const auto addr = asio::ip::make_address(settings.broadcastAddress, ec);
    if (ec || settings.broadcastPort <= 0 || settings.broadcastPort > 65535) {
        Debug::LogError("Network discovery: " + settings.broadcastAddress + ":" + std::to_string(settings.broadcastPort) +
                        " is not an address to send to");
        return false;
    }
    const std::string req = EncodeDiscoveryRequest(kProtocolVersion);
    io_->socket->send_to(asio::buffer(req), asio::ip::udp::endpoint(addr, static_cast<unsigned short>(settings.broadcastPort)), 0, ec);
    if (ec) {
        Debug::LogWarning("Network discovery: the request did not go out: " + ec.message());
        return false;
    }
    return true;
}

void NetworkDiscovery::StopBroadcast() {
    if (io_->socket) {
        asio::error_code ignored;
        io_->socket->close(ignored);
        // Delivers the aborted receive now, while the socket object still exists, so that its
        // handler is not left over for the next start.
        io_->Run();
        io_->socket.reset();
    }
    io_->received.clear();
}

bool NetworkDiscovery::running() const { return io_->socket != nullptr; }

int NetworkDiscovery::listenPort() const {
    if (!io_->socket) return 0;
    asio::error_code ec;
    const auto ep = io_->socket->local_endpoint(ec);
    return ec ? 0 : ep.port();
}

void NetworkDiscovery::Poll() {
    if (!io_->socket) return;
    io_->Run();
    // The batch is moved out because a callback may call StopBroadcast, which clears received and
    // would break a loop over it.
    auto got = std::move(io_->received);
    io_->received.clear();
    for (auto& [from, bytes] : got) {
        std::string text;
        if (io_->isServer) {
            // Anything that is not our request is someone else's traffic on the port: no answer, no log line.
            if (!DecodeDiscoveryRequest(bytes, text) || text != kProtocolVersion) continue;
            const std::string answer = EncodeDiscoveryAnswer(settings.broadcastData);
            if (answer.empty()) {
                Debug::LogError("Network discovery: the answer text is too long to send");
                continue;
            }
            asio::error_code ec;
            io_->socket->send_to(asio::buffer(answer), from, 0, ec);
        } else if (DecodeDiscoveryAnswer(bytes, text)) {
            OnReceivedBroadcast(from.address().to_string(), text);
            if (!io_->socket) return;  // stopped from inside the report
        }
    }
    // Collects what arrived during the loop; it waits in received for the next Poll.
    io_->Run();
}

}  // namespace Engine::Net
