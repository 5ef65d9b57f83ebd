// One field list per networked behaviour drives both its writer and its reader: field i has bit 1 << i of the
// change mask. The initial state is every field in order with no mask; an update is the packed 64-bit mask,
// then the fields whose bits are set, in bit order.
#pragma once

#include "engine/net/NetCodec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine::Net {

class SyncFields {
public:
    // Adds the next field; returns its bit. Ints travel packed.
    template <class T> std::uint64_t Add(T& field) {
        Entry e;
        if constexpr (std::is_same_v<T, int>) {
            e.write = [&field](NetWriter& w) { w.WritePackedInt32(field); };
            e.read = [&field](NetReader& r) { field = r.ReadPackedInt32(); };
        } else if constexpr (std::is_same_v<T, bool>) {
            e.write = [&field](NetWriter& w) { w.WriteBool(field); };
            e.read = [&field](NetReader& r) { field = r.ReadBool(); };
        } else if constexpr (std::is_same_v<T, float>) {
            e.write = [&field](NetWriter& w) { w.WriteFloat(field); };
            e.read = [&field](NetReader& r) { field = r.ReadFloat(); };
        } else if constexpr (std::is_same_v<T, Vector3>) {
            e.write = [&field](NetWriter& w) { w.WriteVector3(field); };
            e.read = [&field](NetReader& r) { field = r.ReadVector3(); };
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            e.write = [&field](NetWriter& w) { w.WriteQuaternion(field); };
            e.read = [&field](NetReader& r) { field = r.ReadQuaternion(); };
        } else if constexpr (std::is_same_v<T, std::string>) {
            e.write = [&field](NetWriter& w) { w.WriteString(field); };
            e.read = [&field](NetReader& r) { field = r.ReadText(); };
        } else {
            e.write = [&field](NetWriter& w) { field.Serialize(w); };
            e.read = [&field](NetReader& r) { field.Deserialize(r); };
        }
        entries_.push_back(std::move(e));
        return std::uint64_t{1} << (entries_.size() - 1);
    }

    std::size_t size() const { return entries_.size(); }
    std::uint64_t allBits() const {
        return entries_.size() >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << entries_.size()) - 1;
    }

    // True when anything was written (an initial state always is).
    bool Write(NetWriter& w, bool initialState, std::uint64_t dirtyBits) const {
        const std::uint64_t mask = initialState ? allBits() : (dirtyBits & allBits());
        if (!initialState) w.WritePackedUInt64(mask);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (mask & (std::uint64_t{1} << i)) entries_[i].write(w);
        return initialState || mask != 0;
    }

    // The bits read (all for an initial state). A mask naming a field this list lacks fails the reader.
    std::uint64_t Read(NetReader& r, bool initialState) const {
        const std::uint64_t mask = initialState ? allBits() : r.ReadPackedUInt64();
        if (!r.ok()) return 0;
        if (mask & ~allBits()) {
            r.Fail("change mask " + std::to_string(mask) + " names fields beyond the " + std::to_string(entries_.size()));
            return 0;
        }
        for (std::size_t i = 0; i < entries_.size() && r.ok(); ++i)
            if (mask & (std::uint64_t{1} << i)) entries_[i].read(r);
        return r.ok() ? mask : 0;
    }

private:
    struct Entry {
        std::function<void(NetWriter&)> write;
        std::function<void(NetReader&)> read;
    };
    std::vector<Entry> entries_;
};

}  // namespace Engine::Net
