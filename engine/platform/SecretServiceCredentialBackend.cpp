// Credential backend on the desktop's Secret Service through libsecret, with a bounded wait.
#include "engine/platform/CredentialStore.h"

#include "engine/core/Log.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <libsecret/secret.h>
#include <thread>

namespace Engine {

namespace {

// Stores, reads and deletes one secret per service and account pair in the desktop's Secret
// Service. Get, Set and Delete each start a Deadline, ask the session bus through ServiceAnswers
// whether the service can be reached, and only then call libsecret with the same cancellable, so
// the bus questions and the real work share one time limit. The calls block their thread. Failures
// are logged as warnings and returned as an empty or false result, except that Delete counts an
// absent service as success.
const char* kSecretsName = "org.freedesktop.secrets";

// The schema is static because libsecret is handed a pointer to it. Zero initialisation leaves the
// attribute after "account" without a name, which ends the list. The two names must match those
// passed in the lookup, store and clear calls.
const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.halvorn.Credential";
        // With no flags set, the schema name takes part in matching too, so renaming it would
        // leave passwords stored earlier unfound.
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// Cancels the blocking calls made under it once the time is up, so a silent bus or a keyring that never
// answers cannot hang the game.
class Deadline {
public:
    explicit Deadline(int ms) : cancellable_(g_cancellable_new()) {
        // Started in the constructor's body, when the mutex, condition and flag that the thread
        // uses already exist.
        thread_ = std::thread([this, ms] {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate covers spurious wake-ups and a done_ set before the wait began. The
            // result is false only when the time ran out with the work still going, and only then
            // is the call cancelled.
            if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done_; }))
                g_cancellable_cancel(cancellable_);
        });
    }
    ~Deadline() {
        {
            // Changing done_ under the mutex keeps the notification from falling between the
            // thread's check of the flag and its wait.
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_one();
        // The join must come before the unref, since the thread may be cancelling the object at
        // that moment. Thanks to the notification, a quick call does not wait out the rest of the
        // time.
        thread_.join();
        g_object_unref(cancellable_);
    }
    // The thread holds this object's address, so the object must stay where it was built.
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
    GCancellable* get() const { return cancellable_; }

private:
    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

class SecretServiceBackend : public CredentialBackend {
public:
    explicit SecretServiceBackend(int timeoutMs) : timeoutMs_(timeoutMs) {}

    std::optional<std::string> Get(const std::string& service, const std::string& account) override {
        Deadline deadline(timeoutMs_);
        if (!ServiceAnswers(deadline.get())) return std::nullopt;
        GError* error = nullptr;
        // The attribute list is variadic and ends at a null pointer; the cast makes sure that a
        // pointer is passed as the end mark.
        gchar* secret = secret_password_lookup_sync(Schema(), deadline.get(), &error, "service", service.c_str(),
                                                    "account", account.c_str(), static_cast<char*>(nullptr));
        if (error) {
            Report("cannot read the stored password", error);
            return std::nullopt;
        }
        // Null without an error means that no entry matches. The caller gets the same nullopt as
        // on failure, but nothing is logged.
        if (!secret) return std::nullopt;
        std::string out(secret);
        secret_password_free(secret);  // wipes the copy libsecret made
        return out;
    }

    bool Set(const std::string& service, const std::string& account, const std::string& secret) override {
        Deadline deadline(timeoutMs_);
        if (!ServiceAnswers(deadline.get())) return false;
        GError* error = nullptr;
        // The label is what a keyring manager shows to the user. Lookups go by the attributes, so
        // its wording does not affect them.
        const std::string label = "Halvorn (" + service + ")";
        gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                                 deadline.get(), &error, "service", service.c_str(), "account",
                                                 account.c_str(), static_cast<char*>(nullptr));
        if (error) {
            Report("cannot store the password", error);
            return false;
        }
        return ok == TRUE;
    }

    bool Delete(const std::string& service, const std::string& account) override {
        Deadline deadline(timeoutMs_);
        // Without a Secret Service nothing was ever stored, so nothing is left to delete.
        if (!ServiceAnswers(deadline.get())) return true;
        GError* error = nullptr;
        // The returned flag is not used: false without an error only means that nothing matched,
        // and the entry is then absent as wanted.
        secret_password_clear_sync(Schema(), deadline.get(), &error, "service", service.c_str(), "account",
                                   account.c_str(), static_cast<char*>(nullptr));
        if (error) {
            Report("cannot delete the stored password", error);
            return false;
        }
        return true;
    }

private:
    // True when a Secret Service owns its bus name or the bus can start one. Only a bus the session already
    // has is used: without DBUS_SESSION_BUS_ADDRESS GLib would try to launch one.
    bool ServiceAnswers(GCancellable* cancellable) {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // A variable that is set but empty counts as no bus.
        if (!address || !*address) {
            NoService("no session bus is configured");
            return false;
        }
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, &error);
        if (!bus) {
            NoService(error ? error->message : "the session bus cannot be reached");
            if (error) g_error_free(error);
            return false;
        }
        // First asks whether the service is running. If not, the list of startable names is
        // searched, because a later call to the service can make the bus start it.
        bool found = AskBus(bus, "NameHasOwner", g_variant_new("(s)", kSecretsName), cancellable);
        if (!found) found = AskBus(bus, "ListActivatableNames", nullptr, cancellable);
        // Gives back this reference only; GLib shares the session connection within the process.
        g_object_unref(bus);
        if (!found) NoService("no Secret Service is running on the session bus");
        return found;
    }

    // Handles two reply shapes: a single boolean from NameHasOwner and a list of names from
    // ListActivatableNames. An error, a timeout or another shape counts as not found. The call
    // takes over the floating args, so they are not released here.
    bool AskBus(GDBusConnection* bus, const char* method, GVariant* args, GCancellable* cancellable) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", method, args, nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, timeoutMs_, cancellable, &error);
        if (!reply) {
            if (error) g_error_free(error);
            return false;
        }
        bool found = false;
        if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)"))) {
            // GLib writes a gboolean, which has the size of an int, so a C++ bool must not be
            // passed here.
            gboolean owned = FALSE;
            g_variant_get(reply, "(b)", &owned);
            found = owned == TRUE;
        } else if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(as)"))) {
            GVariantIter* iter = nullptr;
            // Borrowed from the reply through "&s": it is not freed, and it is valid only until
            // the reply is released.
            const gchar* name = nullptr;
            g_variant_get(reply, "(as)", &iter);
            while (!found && g_variant_iter_next(iter, "&s", &name)) found = g_strcmp0(name, kSecretsName) == 0;
            g_variant_iter_free(iter);
        }
        g_variant_unref(reply);
        return found;
    }

    // Said once per run: the log-in screen then simply asks for the password each time.
    void NoService(const char* why) {
        // exchange sets the flag and returns its old value in one step, so of several threads
        // arriving together only one logs.
        if (!reported_.exchange(true))
            Debug::LogWarning(std::string("Passwords are not kept in this session: ") + why);
    }

    // Takes over the error and frees it, so callers must pass a non-null one and not use it
    // afterwards.
    void Report(const char* what, GError* error) {
        Debug::LogWarning(std::string("Secret Service ") + what + ": " + error->message);
        g_error_free(error);
    }

    // Limits each operation as a whole through Deadline, and also each single bus question in
    // AskBus.
    int timeoutMs_;
    std::atomic<bool> reported_{false};
};

}  // namespace

// Building the backend does not contact the bus; that happens at the first Get, Set or Delete.
std::unique_ptr<CredentialBackend> MakeSecretServiceBackend(int timeoutMs) {
    return std::make_unique<SecretServiceBackend>(timeoutMs);
}

}  // namespace Engine
