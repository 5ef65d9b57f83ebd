// The mod vehicle cache file ("vehicle_mods.pack") and the catalogue entries it holds. The first byte picks
// what the rest is: the file as found on disk, or its contents before the checksum (which the harness adds,
// as random bytes would almost never match one). What reads must write back to the same bytes.
#include "engine/platform/Crypto.h"
#include "engine/serial/Json.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/mods/VehicleInfoCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Fuzz::QuietLog();
    std::string bytes(Fuzz::Bytes(data + 1, size - 1));
    if (data[0] & 1) bytes += Engine::Crypto::Md5Hex(bytes);
    std::string error;
    auto cache = Halvorn::Core::VehicleInfoCache::Deserialize(bytes, error);
    if (!cache) {
        if (error.empty()) Fuzz::Fail("a refused cache gave no reason");
        return 0;
    }
    if (cache->Serialize() != bytes) Fuzz::Fail("a cache that reads does not write back the same bytes");
    for (const auto& entry : cache->fileMd5) {
        Halvorn::Core::VehicleInfo info;
        Engine::Json::FromJsonOverwrite(entry.vehicleInfo, info);
    }
    return 0;
}
