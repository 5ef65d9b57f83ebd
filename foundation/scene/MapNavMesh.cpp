// The battle maps' navigation meshes: baked when a map is in, kept in memory and in cache files.
#include "foundation/scene/MapNavMesh.h"

#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "foundation/catalogue/MapData.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

namespace Halvorn::Core {

using Engine::Debug;

namespace {

// A cache file: magic, format, the map's name, the hash of the geometry baked, the MD5 of the saved bake, its
// size and the saved bake itself. A new format number makes every older file stale.
constexpr char kMagic[8] = {'H', 'N', 'A', 'V', 'C', 'A', 'C', 'H'};
// Gives a battle map its navigation mesh by the cheapest way that works: memory, then the cache
// file, then a new bake. Prepare drives it all. It hashes the scene's geometry together with the
// bake settings, and a kept bake is used only under an equal hash and when the engine accepts its
// data. Whatever is wrong with a file leads to a log line and a new bake, which replaces the file.
// The scene must be loaded before Prepare is called, since the geometry is collected from it.
constexpr std::uint32_t kFormat = 1;
// The length of an MD5 in hexadecimal. The geometry hash and the checksum both have it, so the
// file stores them without a length in front.
constexpr std::size_t kHashLength = 32;

// One map's saved bake with the hash of the geometry and settings it was made from. There is one
// entry per map name, so a bake of changed geometry replaces the older one.
struct Kept {
    std::string hash;
    std::vector<std::uint8_t> data;
};

std::map<std::string, Kept>& Memory() {
    static std::map<std::string, Kept> kept;
    return kept;
}

// Adds the raw bytes of a value to the text to be hashed. It suits plain numbers only; a type with
// pointers or padding would give a different hash for equal values.
template <class T>
void Append(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// Writes a value in the machine's own byte order, which Reader::Get copies back the same way. The
// numbers passed in have fixed-width types, so their size in the file does not vary.
template <class T>
void Put(std::vector<std::uint8_t>& out, const T& v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

void PutBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

// Reads a file's parts in order; any read past the end fails the file.
struct Reader {
    const std::vector<std::uint8_t>& in;
    std::size_t at = 0;
    template <class T>
    bool Get(T& v) {
        // The position never passes the end, so the subtraction cannot wrap. Adding the wanted
        // size to the position instead could overflow for a huge length read from a broken file.
        if (in.size() - at < sizeof(T)) return false;
        // Copied rather than cast, since the name before it has any length and the value may be
        // unaligned.
        std::memcpy(&v, in.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    bool Bytes(std::size_t n, std::string& out) {
        if (in.size() - at < n) return false;
        out.assign(reinterpret_cast<const char*>(in.data() + at), n);
        at += n;
        return true;
    }
};

// Lays out the file in the order ReadFile takes it apart; a change to one needs the other and a
// new kFormat. For the map "Desert" the bake starts at byte 8 + 4 + 4 + 6 + 32 + 32 + 8 = 94. The
// hash must have its full 32 characters, as that many are copied without a check.
std::vector<std::uint8_t> FileBytes(const std::string& mapName, const std::string& hash,
                                    const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    PutBytes(out, kMagic, sizeof(kMagic));
    Put(out, kFormat);
    Put(out, static_cast<std::uint32_t>(mapName.size()));
    PutBytes(out, mapName.data(), mapName.size());
    PutBytes(out, hash.data(), kHashLength);
    const std::string md5 = Engine::Crypto::Md5Hex(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    PutBytes(out, md5.data(), kHashLength);
    Put(out, static_cast<std::uint64_t>(data.size()));
    PutBytes(out, data.data(), data.size());
    return out;
}

// Prepare bakes again for each state but Good; the difference is the log. Missing is silent, Stale
// is an ordinary line and Damaged a warning.
enum class FileState { Missing, Damaged, Stale, Good };

// The saved bake in the map's cache file, when the file is whole and was made of this geometry; why not
// otherwise.
FileState ReadFile(const std::string& path, const std::string& mapName, const std::string& hash,
                   std::vector<std::uint8_t>& data, std::string& why) {
    if (!Engine::FileSystem::FileExists(path)) return FileState::Missing;
    std::error_code ec;
    std::optional<std::vector<std::uint8_t>> bytes = Engine::FileSystem::ReadAllBytes(path, &ec);
    if (!bytes) {
        why = "it cannot be read";
        return FileState::Damaged;
    }
    Reader r{*bytes};
    std::string magic, name, fileHash, md5;
    std::uint32_t format = 0, nameLength = 0;
    std::uint64_t size = 0;
    // An empty file ends here as well, because the read of the magic fails.
    if (!r.Bytes(sizeof(kMagic), magic) || std::memcmp(magic.data(), kMagic, sizeof(kMagic)) != 0) {
        why = "it is not a navigation mesh cache";
        return FileState::Damaged;
    }
    if (!r.Get(format)) {
        why = "it is cut short";
        return FileState::Damaged;
    }
    // Checked before the other fields are read, since another format may arrange them differently.
    if (format != kFormat) {
        why = "it was written in another format";
        return FileState::Stale;
    }
    // The reads run from left to right and stop at the first failure. The name's length comes from
    // the file, and Bytes compares it with what is left before it copies anything.
    if (!r.Get(nameLength) || !r.Bytes(nameLength, name) || !r.Bytes(kHashLength, fileHash) ||
        !r.Bytes(kHashLength, md5) || !r.Get(size)) {
        why = "it is cut short";
        return FileState::Damaged;
    }
    // The bake must fill the rest of the file exactly, so both a cut file and one with extra bytes
    // at the end are refused.
    if (size != bytes->size() - r.at) {
        why = "its size does not match";
        return FileState::Damaged;
    }
    const std::string_view payload(reinterpret_cast<const char*>(bytes->data() + r.at), bytes->size() - r.at);
    if (Engine::Crypto::Md5Hex(payload) != md5) {
        why = "its checksum does not match";
        return FileState::Damaged;
    }
    // The file name carries only part of the name's hash, so the full name stored inside has the
    // last word.
    if (name != mapName) {
        why = "it belongs to the map '" + name + "'";
        return FileState::Stale;
    }
    if (fileHash != hash) {
        why = "the map's geometry or the bake settings changed since it was made";
        return FileState::Stale;
    }
    // The caller's data is filled only after the last check has passed; until then it is
    // untouched.
    data.assign(bytes->begin() + static_cast<std::ptrdiff_t>(r.at), bytes->end());
    return FileState::Good;
}

// A failure here costs only the next start some time: the mesh is already in use and Prepare keeps
// the bake in memory anyway.
void WriteFile(const std::string& path, const std::string& mapName, const std::string& hash,
               const std::vector<std::uint8_t>& data) {
    if (!Engine::FileSystem::CreateDirectory(MapNavMesh::CacheFolder())) {
        Debug::LogWarning("Navigation mesh of '" + mapName + "': the cache folder " + MapNavMesh::CacheFolder() +
                          " cannot be made; the bake is kept for this run only");
        return;
    }
    const std::vector<std::uint8_t> bytes = FileBytes(mapName, hash, data);
    if (!Engine::FileSystem::WriteAllBytes(path, bytes.data(), bytes.size()))
        Debug::LogWarning("Navigation mesh of '" + mapName + "': the cache file " + path +
                          " cannot be written; the bake is kept for this run only");
}

std::string Milliseconds(double ms) { return std::to_string(static_cast<long long>(std::llround(ms))) + " ms"; }

}  // namespace

Engine::NavMeshBuildSettings MapNavMesh::DefaultSettings() {
    Engine::NavMeshBuildSettings s;
    s.agentRadius = 4.5f;
    s.agentHeight = 2.5f;
    s.agentClimb = 0.8f;
    s.cellSize = 0.5f;
    s.tileSize = 64;
    return s;
}

Engine::NavMeshBuildSettings MapNavMesh::settings = MapNavMesh::DefaultSettings();
MapNavMesh::Source MapNavMesh::lastSource = MapNavMesh::Source::None;
double MapNavMesh::lastMilliseconds = 0.0;

bool MapNavMesh::WantsNavMesh(const MapData& map) {
    for (MapData::Mode mode : map.supportModes)
        if (mode != MapData::Mode::Utility) return true;
    return false;
}

std::string MapNavMesh::CacheFolder() { return Engine::Paths::PersistentDataPath() + "/NavMeshCache"; }

std::string MapNavMesh::CacheFile(const std::string& mapName) {
    // Map names come from content and mods: only letters, digits, '-' and '_' reach the file name, so no name
    // leads the file out of the cache folder.
    std::string safe;
    for (char c : mapName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        safe += plain ? c : '_';
    }
    // Cutting long names loses nothing that tells maps apart, because the hash below is taken from
    // the full name.
    if (safe.size() > 64) safe.resize(64);
    // "Desert?" and "Desert_" both become "Desert_" above, and only these eight digits keep their
    // files apart.
    return CacheFolder() + "/" + safe + "-" + Engine::Crypto::Md5Hex(mapName).substr(0, 8) + ".navmesh";
}

// The settings go in field by field, so padding in the struct cannot change the key. A new setting
// that affects the bake must be added here, or old bakes would still count as current. The order
// of the sources counts too.
std::string MapNavMesh::GeometryHash(const std::vector<Engine::NavMeshBuildSource>& sources,
                                     const Engine::NavMeshBuildSettings& s) {
    std::string bytes;
    Append(bytes, kFormat);
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea})
        Append(bytes, f);
    Append(bytes, s.tileSize);
    Append(bytes, s.layerMask);
    for (const Engine::NavMeshBuildSource& src : sources) {
        // The counts mark where each array ends; without them, the same bytes split differently
        // between sources would hash alike.
        Append(bytes, static_cast<std::uint64_t>(src.vertices.size()));
        bytes.append(reinterpret_cast<const char*>(src.vertices.data()), src.vertices.size() * sizeof(Engine::Vector3));
        Append(bytes, static_cast<std::uint64_t>(src.indices.size()));
        bytes.append(reinterpret_cast<const char*>(src.indices.data()), src.indices.size() * sizeof(int));
    }
    return Engine::Crypto::Md5Hex(bytes);
}

MapNavMesh::Source MapNavMesh::Prepare(const MapData& map) {
    const auto start = std::chrono::steady_clock::now();
    // The returns of Prepare go through here, so lastSource and lastMilliseconds describe the
    // latest call even when there is no mesh. An empty text means no log line.
    auto finish = [&](Source source, const std::string& what) {
        lastSource = source;
        lastMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!what.empty()) Debug::Log("Navigation mesh of '" + map.mapName + "': " + what + " in " + Milliseconds(lastMilliseconds));
        return source;
    };
    // Comes before the check below, so a map without battles does not keep the mesh of the map
    // before it.
    Engine::NavMesh::Clear();
    if (!WantsNavMesh(map)) return finish(Source::None, "");

    const std::vector<Engine::NavMeshBuildSource> sources = Engine::NavMesh::CollectSceneSources(settings);
    const std::string hash = GeometryHash(sources, settings);

    // This run made it already.
    auto kept = Memory().find(map.mapName);
    // The data is loaded only when the hash fits. If the engine refuses it, the search goes on
    // with the file.
    if (kept != Memory().end() && kept->second.hash == hash &&
        Engine::NavMesh::LoadBakedData(sources, settings, kept->second.data))
        return finish(Source::Memory, "taken from memory");

    // An earlier start made it.
    const std::string path = CacheFile(map.mapName);
    std::vector<std::uint8_t> saved;
    std::string why;
    switch (ReadFile(path, map.mapName, hash, saved, why)) {
        case FileState::Good:
            if (Engine::NavMesh::LoadBakedData(sources, settings, saved)) {
                Memory()[map.mapName] = {hash, std::move(saved)};
                return finish(Source::Disk, "read from the cache");
            }
            Debug::LogWarning("Navigation mesh cache " + path + " does not fit the map; baking it again");
            break;
        case FileState::Damaged:
            Debug::LogWarning("Navigation mesh cache " + path + " is damaged (" + why + "); baking it again");
            break;
        case FileState::Stale:
            Debug::Log("Navigation mesh cache " + path + " is out of date (" + why + "); baking it again");
            break;
        case FileState::Missing: break;
    }

    // Nothing is stored on this way out, so the next Prepare of the map tries the bake again.
    if (!Engine::NavMesh::Bake(sources, settings)) {
        Debug::LogError("Navigation mesh of '" + map.mapName + "': nothing walkable for the bots; they will not drive");
        return finish(Source::None, "");
    }
    std::vector<std::uint8_t> data = Engine::NavMesh::SaveBakedData();
    // The file is written before the next line moves the data into the memory cache.
    WriteFile(path, map.mapName, hash, data);
    Memory()[map.mapName] = {hash, std::move(data)};
    return finish(Source::Baked, "baked");
}

void MapNavMesh::ClearMemoryCache() { Memory().clear(); }

}  // namespace Halvorn::Core
