// The wheel-override choices and their file.
#include "vehicles/assembly/WheelOverrideManager.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"

#include <cstdint>

namespace Halvorn::Core {

// Keeps pairs of vehicle name and wheel type in memory and mirrors them to one binary file. Start
// publishes the instance and loads the file through Decode; Save changes the list first and then
// rewrites the whole file through Encode. Lookups read the list alone, so a choice holds for the
// rest of the run even when the write failed. Encode and Decode must agree on the order and width
// of the fields.
WheelOverrideManager* WheelOverrideManager::Instance = nullptr;

namespace {

constexpr char kMagic[4] = {'H', 'W', 'O', 'P'};
constexpr std::uint32_t kVersion = 1;
// Far above any real garage; keeps a damaged count from asking for gigabytes.
constexpr std::uint32_t kMaxEntries = 100000;
constexpr std::uint32_t kMaxNameBytes = 1024;

// Shifting puts the lowest byte first whatever the host's own byte order: 258 becomes 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Needs at <= bytes.size(), since the unsigned subtraction would otherwise wrap and let the read
// through. The position moves only after a successful read, by exactly the bytes consumed.
bool GetU32(std::string_view bytes, std::size_t& at, std::uint32_t& v) {
    if (bytes.size() - at < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
}

}  // namespace

std::string WheelOverrideManager::FilePath() { return Engine::Paths::PersistentDataPath() + "/wheel_override.pack"; }

void WheelOverrideManager::Start() {
    Instance = this;
    Load();
}

void WheelOverrideManager::OnDestroy() {
    // A later manager may already have taken the pointer in its own Start; only the current holder
    // clears it.
    if (Instance == this) Instance = nullptr;
}

std::string WheelOverrideManager::Encode(const SaveData& data) {
    std::string out(kMagic, sizeof kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(data.infos.size()));
    for (const SaveData::Info& info : data.infos) {
        PutU32(out, static_cast<std::uint32_t>(info.vehicleName.size()));
        out += info.vehicleName;
        PutU32(out, static_cast<std::uint32_t>(info.wheelOverrideType));
    }
    return out;
}

bool WheelOverrideManager::Decode(std::string_view bytes, SaveData& out) {
    if (bytes.size() < sizeof kMagic || bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
        return false;
    std::size_t at = sizeof kMagic;
    std::uint32_t version = 0, count = 0;
    if (!GetU32(bytes, at, version) || version != kVersion || !GetU32(bytes, at, count) || count > kMaxEntries)
        return false;
    // Entries gather in a local record, so a failure halfway leaves the caller's record as it was.
    SaveData read;
    read.infos.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0, type = 0;
        // Without the check against the remaining bytes, substr would return a shortened name and
        // the position would run past the end.
        if (!GetU32(bytes, at, length) || length > kMaxNameBytes || bytes.size() - at < length) return false;
        SaveData::Info info;
        info.vehicleName.assign(bytes.substr(at, length));
        at += length;
        // The range is checked on the raw number, before the cast, so that no value outside the
        // enum enters the record.
        if (!GetU32(bytes, at, type) || type > static_cast<std::uint32_t>(WheelOverrideType::Official)) return false;
        info.wheelOverrideType = static_cast<WheelOverrideType>(type);
        read.infos.push_back(std::move(info));
    }
    // Bytes left over after the last entry mean the count and the content disagree, so the file is
    // refused.
    if (at != bytes.size()) return false;
    out = std::move(read);
    return true;
}

void WheelOverrideManager::Load() {
    const std::string path = FilePath();
    // No file is the normal state before the first Save, so this returns without a log line.
    if (!Engine::FileSystem::FileExists(path)) return;
    std::optional<std::vector<std::uint8_t>> bytes = Engine::FileSystem::ReadAllBytes(path);
    SaveData read;
    // A failed read and refused bytes share the error path below.
    if (bytes && Decode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), read)) {
        saveData = std::move(read);
        Engine::Debug::Log("Load Wheel Override Info");
        return;
    }
    Engine::Debug::LogError("Serialize Error");
    saveData = SaveData();
    if (auto aside = Engine::FileSystem::MoveAsideBad(path))
        Engine::Debug::LogWarning("The unreadable wheel override file was kept as " + *aside);
}

void WheelOverrideManager::Save(const std::string& vehicleName, WheelOverrideType type) {
    bool found = false;
    for (SaveData::Info& info : saveData.infos) {
        if (info.vehicleName == vehicleName) {
            info.wheelOverrideType = type;
            found = true;
            break;
        }
    }
    if (!found) saveData.infos.push_back({vehicleName, type});
    const std::string bytes = Encode(saveData);
    if (!Engine::FileSystem::WriteAllBytes(FilePath(), bytes.data(), bytes.size())) {
        Engine::Debug::LogError("The wheel override choices could not be written to " + FilePath());
        return;
    }
    Engine::Debug::Log("Save Wheel Override Info");
}

WheelOverrideManager::WheelOverrideType WheelOverrideManager::GetOverrideInfo(const std::string& vehicleName) const {
    for (const SaveData::Info& info : saveData.infos)
        if (info.vehicleName == vehicleName) return info.wheelOverrideType;
    return WheelOverrideType::None;
}

}  // namespace Halvorn::Core
