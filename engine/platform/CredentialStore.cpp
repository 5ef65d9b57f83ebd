// The process-wide credential store and its in-memory backend.
#include "engine/platform/CredentialStore.h"

namespace Engine {

namespace {

// Sends the process's credential calls to one shared backend. The static calls fetch it through
// Backend(), which builds the Secret Service backend on first use unless SetBackend has put
// another in place. gMutex guards the pointer and not the calls made through it, so the memory
// backend has a lock of its own.
std::mutex gMutex;
std::shared_ptr<CredentialBackend> gBackend;

// The caller gets its own reference, so a backend replaced during a call lives until that call
// ends.
std::shared_ptr<CredentialBackend> Backend() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gBackend) gBackend = MakeSecretServiceBackend();
    return gBackend;
}

}  // namespace

std::optional<std::string> MemoryCredentialBackend::Get(const std::string& service, const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = secrets_.find({service, account});
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentialBackend::Set(const std::string& service, const std::string& account, const std::string& secret) {
    std::lock_guard<std::mutex> lock(mutex_);
    secrets_[{service, account}] = secret;
    return true;
}

bool MemoryCredentialBackend::Delete(const std::string& service, const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Erasing an absent pair is no error, so the result is true either way.
    secrets_.erase({service, account});
    return true;
}

std::optional<std::string> CredentialStore::Get(const std::string& service, const std::string& account) {
    return Backend()->Get(service, account);
}

bool CredentialStore::Set(const std::string& service, const std::string& account, const std::string& secret) {
    return Backend()->Set(service, account, secret);
}

bool CredentialStore::Delete(const std::string& service, const std::string& account) {
    return Backend()->Delete(service, account);
}

void CredentialStore::SetBackend(std::shared_ptr<CredentialBackend> backend) {
    std::lock_guard<std::mutex> lock(gMutex);
    // After nullptr, the next Backend() call builds a fresh default backend.
    gBackend = std::move(backend);
}

}  // namespace Engine
