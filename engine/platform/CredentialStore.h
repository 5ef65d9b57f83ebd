// Protected storage of the account password, kept by the desktop's Secret Service and nowhere else.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace Engine {

// One place that keeps secrets for (service, account) pairs.
class CredentialBackend {
public:
    virtual ~CredentialBackend() = default;
    virtual std::optional<std::string> Get(const std::string& service, const std::string& account) = 0;
    virtual bool Set(const std::string& service, const std::string& account, const std::string& secret) = 0;
    virtual bool Delete(const std::string& service, const std::string& account) = 0;
};

// For tests: secrets live in this object only.
class MemoryCredentialBackend : public CredentialBackend {
public:
    std::optional<std::string> Get(const std::string& service, const std::string& account) override;
    bool Set(const std::string& service, const std::string& account, const std::string& secret) override;
    bool Delete(const std::string& service, const std::string& account) override;

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> secrets_;
};

// The desktop's Secret Service (GNOME Keyring, KWallet ...) through libsecret, default collection. When no
// session bus is configured or no Secret Service answers within the timeout, Set fails and Get finds nothing:
// the password is then simply not kept. It never starts a bus of its own.
std::unique_ptr<CredentialBackend> MakeSecretServiceBackend(int timeoutMs = 15000);

// The process-wide store. Failures are logged without the secret or the account.
class CredentialStore {
public:
    static std::optional<std::string> Get(const std::string& service, const std::string& account);
    static bool Set(const std::string& service, const std::string& account, const std::string& secret);
    static bool Delete(const std::string& service, const std::string& account);

    // nullptr returns to the Secret Service backend.
    static void SetBackend(std::shared_ptr<CredentialBackend> backend);
};

}  // namespace Engine
