// The registry of data asset types.
#include "engine/assets/DataAsset.h"

#include <map>
#include <mutex>

namespace Engine {

namespace {
// Keeps a table from type name to a pair of functions, one making an empty record and one filling
// it from JSON, and builds records through it. Every access to the table takes gMutex, but Create
// copies the entry out and calls both functions after the lock is released.
struct TypeEntry {
    DataAssetRegistry::Factory make;
    DataAssetRegistry::Reader read;
};
// Filled at start-up and read by loaders; the lock keeps a late registration from racing a load.
std::mutex gMutex;
// Built on first call, so a registration from another file's static initialiser finds it whatever
// the start-up order. Callers hold gMutex.
std::map<std::string, TypeEntry>& Types() {
    static std::map<std::string, TypeEntry> types;
    return types;
}
}  // namespace

void DataAssetRegistry::Register(const std::string& type, Factory make, Reader read) {
    std::lock_guard<std::mutex> lock(gMutex);
    Types()[type] = {std::move(make), std::move(read)};
}

void DataAssetRegistry::Unregister(const std::string& type) {
    std::lock_guard<std::mutex> lock(gMutex);
    Types().erase(type);
}

bool DataAssetRegistry::IsRegistered(const std::string& type) {
    std::lock_guard<std::mutex> lock(gMutex);
    return Types().count(type) > 0;
}

std::shared_ptr<DataAsset> DataAssetRegistry::Create(const std::string& type, std::string_view json,
                                                     JsonResolver* resolver, std::string& error) {
    TypeEntry entry;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        auto it = Types().find(type);
        if (it == Types().end()) {
            error = "type '" + type + "' is not an asset kind or a registered data type";
            return nullptr;
        }
        // Copied, so a concurrent Unregister cannot destroy the functions in use, and a reader
        // that comes back into the registry does not deadlock on gMutex.
        entry = it->second;
    }
    std::shared_ptr<DataAsset> record = entry.make();
    if (!record) {
        error = "type '" + type + "' made no record";
        return nullptr;
    }
    // Set before reading, so TypeName() already answers inside the reader.
    record->typeName_ = type;
    error = entry.read(*record, json, resolver);
    if (!error.empty()) return nullptr;
    return record;
}

}  // namespace Engine
