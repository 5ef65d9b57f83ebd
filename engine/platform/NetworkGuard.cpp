// Loopback-only rule for test runs.
#include "engine/platform/NetworkGuard.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>

namespace Engine {

namespace {
// A host is allowed when loopback-only mode is off or the host is itself loopback. The mode is on
// when either this flag or the environment variable asks for it, so clearing the flag leaves the
// variable in force. Names are judged by their text and never resolved.
std::atomic<bool> gLoopbackOnly{false};
}  // namespace

bool NetworkGuard::IsLoopback(const std::string& hostOrAddress) {
    std::string h = hostOrAddress;
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    if (h.empty()) return false;

    std::string lower = h;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (lower == "localhost") return true;

    // Literal addresses only, in their full form: "127.1" or a name that merely starts with digits is refused.
    in_addr v4{};
    if (::inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, h.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

bool NetworkGuard::LoopbackOnly() {
    if (gLoopbackOnly.load()) return true;
    const char* t = std::getenv("HALVORN_TEST");
    return t && std::strcmp(t, "1") == 0;
}

void NetworkGuard::SetLoopbackOnly(bool on) { gLoopbackOnly.store(on); }

bool NetworkGuard::IsAllowed(const std::string& hostOrAddress) {
    if (hostOrAddress.empty()) return false;
    return !LoopbackOnly() || IsLoopback(hostOrAddress);
}

}  // namespace Engine
