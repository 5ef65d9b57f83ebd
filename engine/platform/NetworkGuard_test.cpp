// Loopback-only rule while tests run.
#include "engine/platform/NetworkGuard.h"

#include <gtest/gtest.h>

using Engine::NetworkGuard;

// Runs a table of hosts through IsAllowed with the flag on, then shows that clearing the flag
// changes nothing while the environment variable is set. Flag and variable are process-wide, so
// each test sets what it needs before checking.
TEST(NetworkGuard, OnlyLoopbackWhileTestsRun) {
    NetworkGuard::SetLoopbackOnly(true);
    EXPECT_TRUE(NetworkGuard::LoopbackOnly());
    const std::pair<const char*, bool> table[] = {
        {"localhost", true},
        {"LocalHost", true},
        {"127.0.0.1", true},
        {"127.255.3.4", true},
        {"::1", true},
        {"[::1]", true},
        {"0:0:0:0:0:0:0:1", true},
        {"::ffff:127.0.0.1", true},
        {"", false},
        {"128.0.0.1", false},
        {"10.0.0.1", false},
        {"192.168.1.255", false},
        {"255.255.255.255", false},
        {"0.0.0.0", false},
        {"::", false},
        {"::2", false},
        {"::ffff:10.0.0.1", false},
        {"127.1", false},
        {"127.0.0.1.example.com", false},
        {"localhost.example.com", false},
        {"example.com", false},
        {"[127.0.0.1", false},
    };
    for (const auto& [host, allowed] : table) EXPECT_EQ(NetworkGuard::IsAllowed(host), allowed) << '"' << host << '"';
}

TEST(NetworkGuard, SwitchingOffCannotLiftTheTestRunRule) {
    ::setenv("HALVORN_TEST", "1", 1);
    NetworkGuard::SetLoopbackOnly(false);
    EXPECT_TRUE(NetworkGuard::LoopbackOnly());
    // Refused by the variable alone, as the flag is now off.
    EXPECT_FALSE(NetworkGuard::IsAllowed("93.184.216.34"));
    EXPECT_TRUE(NetworkGuard::IsAllowed("127.0.0.1"));
}
