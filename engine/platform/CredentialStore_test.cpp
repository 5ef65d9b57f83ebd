// Credential store: the injectable memory backend and the Secret Service backend without a session bus.
#include "engine/platform/CredentialStore.h"

#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using Engine::CredentialStore;

namespace {

// Checks that an injected backend keeps secrets apart by service and account, and that the Secret
// Service backend keeps nothing when it can reach no bus. The first test goes through the static
// store and must reset the process-wide backend at its end; the second builds backends of its own
// and calls them directly. BusAddress changes the bus variable for one scope and puts the earlier
// state back, so later tests find the environment unchanged.
class BusAddress {
public:
    explicit BusAddress(const char* value) {
        // Copied at once, because changing the environment may invalidate the pointer from getenv.
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) old_ = old;
        value ? ::setenv("DBUS_SESSION_BUS_ADDRESS", value, 1) : ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~BusAddress() {
        old_ ? ::setenv("DBUS_SESSION_BUS_ADDRESS", old_->c_str(), 1) : ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    // nullopt means the variable was unset, so the destructor removes it instead of leaving it set
    // but empty.
    std::optional<std::string> old_;
};

}  // namespace

TEST(CredentialStore, InjectedBackendKeepsSecretsPerAccount) {
    CredentialStore::SetBackend(std::make_shared<Engine::MemoryCredentialBackend>());
    EXPECT_FALSE(CredentialStore::Get("account", "a@example.org"));
    EXPECT_TRUE(CredentialStore::Set("account", "a@example.org", "pw-a"));
    EXPECT_TRUE(CredentialStore::Set("account", "b@example.org", "pw-b"));
    EXPECT_TRUE(CredentialStore::Set("account", "a@example.org", "pw-a2"));
    EXPECT_EQ(CredentialStore::Get("account", "a@example.org"), "pw-a2");
    EXPECT_EQ(CredentialStore::Get("account", "b@example.org"), "pw-b");
    EXPECT_FALSE(CredentialStore::Get("other", "a@example.org"));
    EXPECT_TRUE(CredentialStore::Delete("account", "a@example.org"));
    EXPECT_FALSE(CredentialStore::Get("account", "a@example.org"));
    CredentialStore::SetBackend(nullptr);
}

TEST(CredentialStore, WithoutASecretServiceNothingIsStored) {
    // No bus configured, and a bus address that leads nowhere: both answer at once, store nothing and never
    // mention the secret or the account in the log.
    for (const char* address : {static_cast<const char*>(nullptr), "", "unix:path=/nonexistent/halvorn-test-bus"}) {
        SCOPED_TRACE(address ? address : "(unset)");
        // Declared before the backend, so the address is in place while the backend is built, used
        // and destroyed.
        BusAddress bus(address);
        auto backend = Engine::MakeSecretServiceBackend(2000);
        TestSupport::LogCapture log;
        EXPECT_FALSE(backend->Set("account", "a@example.org", "hunter2-secret"));
        EXPECT_FALSE(backend->Get("account", "a@example.org"));
        EXPECT_TRUE(backend->Delete("account", "a@example.org"));
        // The three calls share one backend, which is expected to log this notice once and not per
        // call.
        EXPECT_EQ(log.Count("Passwords are not kept"), 1);
        for (const auto& e : log.entries()) {
            EXPECT_EQ(e.message.find("hunter2"), std::string::npos);
            EXPECT_EQ(e.message.find("a@example.org"), std::string::npos);
        }
    }
}
