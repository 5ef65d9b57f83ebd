// The cached catalogue entries of mod vehicles, keyed by vehicle file path and MD5, and their byte form in
// "vehicle_mods.pack".
#pragma once

#include "engine/serial/Reflect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halvorn::Core {

struct VehicleInfoCache {
    struct FileMd5 {
        // Full path of the ".vehicleinfo" file.
        std::string src;
        // MD5 of that file, 32 lower-case hexadecimal digits.
        std::string md5;
        // JSON of the vehicle's catalogue entry as added, thumbnail cleared and marked as a mod's.
        std::string vehicleInfo;
        HALVORN_REFLECT(FileMd5, src, md5, vehicleInfo)
    };

    std::vector<FileMd5> fileMd5;
    HALVORN_REFLECT(VehicleInfoCache, fileMd5)

    // The file's bytes: "HVMC", a format version and the entry count as 32-bit little-endian numbers, each
    // entry's three texts as a 32-bit length and its bytes, then the MD5 (hexadecimal) of everything before.
    std::string Serialize() const;
    // Reads what Serialize wrote. Anything else (another version, a wrong length, trailing bytes, a checksum
    // that does not match) gives nullopt with the reason: the cache is only ever a copy of what the bundles
    // say, so a damaged one is rebuilt rather than half trusted.
    static std::optional<VehicleInfoCache> Deserialize(std::string_view bytes, std::string& error);
};

}  // namespace Halvorn::Core
