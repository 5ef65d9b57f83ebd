// Process-wide check every network call makes first, so test runs can only reach this machine.
#pragma once

#include <string>

namespace Engine {

class NetworkGuard {
public:
    // True when the host or address may be contacted. While loopback-only is on, only 127.0.0.0/8, ::1 and
    // "localhost" pass; an empty host never does.
    static bool IsAllowed(const std::string& hostOrAddress);

    // On while tests run (HALVORN_TEST=1 in the environment) or after SetLoopbackOnly(true). Switching it off
    // cannot lift the test run's restriction.
    static bool LoopbackOnly();
    static void SetLoopbackOnly(bool on);

    // Loopback by name or literal address, with or without [brackets] around an IPv6 address.
    static bool IsLoopback(const std::string& hostOrAddress);
};

}  // namespace Engine
