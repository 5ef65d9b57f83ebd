// Networked objects: the identity every spawned object carries, the behaviours whose variables, lists,
// commands and remote calls travel, and the synchronised list.
#pragma once

#include "engine/net/NetCodec.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine::Net {

class NetworkManager;
class NetworkBehaviour;

// The network's name for one spawned object, the same on every peer.
class NetworkIdentity : public Component {
public:
    std::uint32_t netId() const { return netId_; }
    const std::string& templateName() const { return templateName_; }
    // This instance is the server's (on a host the local client shares it).
    bool isServer() const { return isServer_; }
    // A client knows the object (on a host, once it was spawned to the local client).
    bool isClient() const { return isClient_; }
    // This peer's connection owns the object: its commands are accepted.
    bool hasAuthority() const { return hasAuthority_; }
    // The object is the player object of this peer's connection.
    bool isLocalPlayer() const { return isLocalPlayer_; }
    // On the server: the owning connection's id, -1 for none.
    int ownerConnectionId() const { return ownerConnectionId_; }
    NetworkManager* manager() const { return manager_; }
    // Behaviours in a fixed order (the entity and its children, depth-first), the same on every peer.
    std::vector<NetworkBehaviour*> Behaviours() const;

    void OnDestroy() override;

private:
    friend class NetworkManager;
    std::uint32_t netId_ = 0;
    std::string templateName_;
    bool isServer_ = false;
    bool isClient_ = false;
    bool hasAuthority_ = false;
    bool isLocalPlayer_ = false;
    bool isPlayerObject_ = false;
    int ownerConnectionId_ = -1;
    NetworkManager* manager_ = nullptr;
};

class SyncListBase {
public:
    virtual ~SyncListBase() = default;
    virtual void WriteFull(NetWriter& w) const = 0;
    virtual void ReadFull(NetReader& r) = 0;
    // The changes since the last send, as a packed count then the operations; false when there are none.
    bool WriteChanges(NetWriter& w) const;
    virtual void ReadChanges(NetReader& r) = 0;
    bool HasChanges() const { return changeCount_ > 0; }
    void ClearChanges() {
        changes_.Clear();
        changeCount_ = 0;
    }

protected:
    NetWriter changes_;
    std::uint32_t changeCount_ = 0;
};

// A list the server changes and every client follows: whole to a joining client, then change by change.
// T writes itself with Serialize(NetWriter&) const and reads itself with Deserialize(NetReader&).
template <class T> class SyncList : public SyncListBase {
public:
    enum class Operation : std::uint8_t { OP_ADD = 0, OP_CLEAR = 1, OP_INSERT = 2, OP_REMOVEAT = 3, OP_SET = 4 };
    // Told of every change read from the server: operation, index, item (default for clear and remove).
    std::function<void(Operation, int, const T&)> Callback;

    std::size_t size() const { return items_.size(); }
    int Count() const { return static_cast<int>(items_.size()); }
    const T& operator[](std::size_t i) const { return items_[i]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T>& items() const { return items_; }

    void Add(const T& item) {
        items_.push_back(item);
        Record(Operation::OP_ADD, static_cast<int>(items_.size()) - 1, &item);
    }
    void Insert(int index, const T& item) {
        if (index < 0 || index > Count()) return;
        items_.insert(items_.begin() + index, item);
        Record(Operation::OP_INSERT, index, &item);
    }
    void RemoveAt(int index) {
        if (index < 0 || index >= Count()) return;
        items_.erase(items_.begin() + index);
        Record(Operation::OP_REMOVEAT, index, nullptr);
    }
    void Set(int index, const T& item) {
        if (index < 0 || index >= Count()) return;
        items_[index] = item;
        Record(Operation::OP_SET, index, &item);
    }
    void Clear() {
        items_.clear();
        Record(Operation::OP_CLEAR, 0, nullptr);
    }

    void WriteFull(NetWriter& w) const override {
        w.WritePackedUInt64(items_.size());
        for (const T& t : items_) t.Serialize(w);
    }
    void ReadFull(NetReader& r) override {
        const std::uint64_t n = r.ReadPackedUInt64();
        items_.clear();
        // Each item takes a byte at least: a count beyond the bytes left is malformed, not a reason to allocate.
        if (n > r.remaining()) {
            r.Fail("list of " + std::to_string(n) + " items in " + std::to_string(r.remaining()) + " bytes");
            return;
        }
        for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
            T t{};
            t.Deserialize(r);
            if (r.ok()) items_.push_back(std::move(t));
        }
    }
    // Operations with an index outside the list are skipped; malformed bytes fail the reader.
    void ReadChanges(NetReader& r) override {
        const std::uint64_t n = r.ReadPackedUInt64();
        if (n > r.remaining()) {
            r.Fail("list change of " + std::to_string(n) + " operations in " + std::to_string(r.remaining()) + " bytes");
            return;
        }
        for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
            const std::uint8_t op = r.ReadByte();
            const int index = r.ReadPackedInt32();
            T item{};
            if (op == 0 || op == 2 || op == 4) item.Deserialize(r);
            if (!r.ok()) return;
            if (op > 4) {
                r.Fail("list operation " + std::to_string(op));
                return;
            }
            const auto o = static_cast<Operation>(op);
            bool applied = true;
            switch (o) {
                case Operation::OP_ADD: items_.push_back(item); break;
                case Operation::OP_CLEAR: items_.clear(); break;
                case Operation::OP_INSERT:
                    if ((applied = index >= 0 && index <= Count())) items_.insert(items_.begin() + index, item);
                    break;
                case Operation::OP_REMOVEAT:
                    if ((applied = index >= 0 && index < Count())) items_.erase(items_.begin() + index);
                    break;
                case Operation::OP_SET:
                    if ((applied = index >= 0 && index < Count())) items_[index] = item;
                    break;
            }
            const int at = o == Operation::OP_ADD ? Count() - 1 : index;
            if (applied && Callback) Callback(o, at, item);
        }
    }

private:
    void Record(Operation op, int index, const T* item) {
        changes_.WriteByte(static_cast<std::uint8_t>(op));
        changes_.WritePackedInt32(index);
        if (item) item->Serialize(changes_);
        ++changeCount_;
    }
    std::vector<T> items_;
};

class NetworkBehaviour : public Component {
public:
    NetworkIdentity* identity() const;
    bool isServer() const;
    bool isClient() const;
    bool hasAuthority() const;
    bool isLocalPlayer() const;
    std::uint32_t netId() const;

    // Variables: a bit per variable; the server sends the changed ones a few times a second.
    std::uint64_t syncVarDirtyBits() const { return dirtyBits_; }
    void SetDirtyBit(std::uint64_t bit) { dirtyBits_ |= bit; }
    void ClearDirtyBits() { dirtyBits_ = 0; }
    // Stores the value and marks its bit only when it differs.
    template <class T> void SetSyncVar(T& field, const T& value, std::uint64_t bit) {
        if (field == value) return;
        field = value;
        SetDirtyBit(bit);
    }
    // Initial state: every variable; otherwise the changed ones behind their mask. True when anything was
    // written (an initial state always is).
    virtual bool OnSerialize(NetWriter& w, bool initialState) { return initialState; }
    virtual void OnDeserialize(NetReader& r, bool initialState) {}

    // Lists travel in the order they were registered.
    void RegisterSyncList(SyncListBase& list) { lists_.push_back(&list); }
    const std::vector<SyncListBase*>& syncLists() const { return lists_; }

    // Commands (owner to server) and remote calls (server to every client), by name; the handler reads the
    // arguments. A handler that leaves its reader failed closes the sending connection.
    using CallHandler = std::function<void(NetReader&)>;
    void RegisterCommand(const std::string& name, CallHandler h) { commands_[name] = std::move(h); }
    void RegisterRpc(const std::string& name, CallHandler h) { rpcs_[name] = std::move(h); }
    // From the owner: on the server instance the body runs here and now.
    bool SendCommand(const std::string& name, const NetWriter& args);
    // From the server instance to every ready client; never runs on the server instance itself.
    bool SendRpc(const std::string& name, const NetWriter& args);

private:
    friend class NetworkManager;
    std::uint64_t dirtyBits_ = 0;
    std::vector<SyncListBase*> lists_;
    std::map<std::string, CallHandler> commands_;
    std::map<std::string, CallHandler> rpcs_;
};

}  // namespace Engine::Net
