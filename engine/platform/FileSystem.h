// File and folder helpers for the game's files: whole-file reads, atomic replacing writes, sorted listings.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Engine {

enum class SearchOption { TopDirectoryOnly, AllDirectories };

// Paths are plain strings with "/" separators. Every failure is logged with the file's path; the optional
// error code lets a caller tell "missing" from "unreadable" without parsing the log.
class FileSystem {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path,
                                                                 std::error_code* ec = nullptr);
    // The file's bytes as text; a leading UTF-8 byte-order mark is dropped, since editors add one to JSON files.
    static std::optional<std::string> ReadAllText(const std::string& path, std::error_code* ec = nullptr);

    // Replace the file atomically: a temporary file in the same folder is written, flushed to disk and renamed
    // over the old one. On failure the old file is untouched and the temporary file removed. The folder must exist.
    static bool WriteAllBytes(const std::string& path, const void* data, std::size_t size,
                              std::error_code* ec = nullptr);
    static bool WriteAllText(const std::string& path, std::string_view text, std::error_code* ec = nullptr);
    // Appends, creating the file when missing (for logs; not atomic).
    static bool AppendAllText(const std::string& path, std::string_view text, std::error_code* ec = nullptr);

    static bool Exists(const std::string& path);
    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    // Creates missing parent folders too; true when the folder exists afterwards.
    static bool CreateDirectory(const std::string& path);
    // True when nothing is left at the path afterwards (a missing file is not an error).
    static bool DeleteFile(const std::string& path);
    static bool DeleteDirectory(const std::string& path);  // with everything in it
    // Renames or moves a file or folder within one file system; refuses to replace anything already at `to`.
    static bool Move(const std::string& from, const std::string& to);

    // Full paths ("<dir>/<name>"), sorted by ordinal (byte-wise) name, folder by folder, so the order never
    // depends on the file system. Patterns use '*' and '?' and match names ignoring ASCII case, as the
    // desktop player's listings do ("*.vehicleinfo" finds "Tiger.VehicleInfo"). Links to folders are not
    // followed when searching all folders.
    static std::vector<std::string> GetDirectories(const std::string& path);
    static std::vector<std::string> GetFiles(const std::string& path, const std::string& pattern = "*",
                                             SearchOption option = SearchOption::TopDirectoryOnly);
    static bool MatchesPattern(std::string_view name, std::string_view pattern);
    // Ordinal comparison of two "/"-separated paths, one component at a time.
    static bool OrdinalLess(std::string_view a, std::string_view b);

    // Creation time where the file system records one, else the last-write time.
    static std::optional<TimePoint> GetCreationTime(const std::string& path);
    static std::optional<TimePoint> GetLastWriteTime(const std::string& path);

    // Moves a file that could not be read or parsed to "<path>.bad" (then ".bad1", ".bad2", ... so earlier
    // copies are kept) and returns the new path; used before falling back to defaults.
    static std::optional<std::string> MoveAsideBad(const std::string& path);

    // Test hook: called with the target path once the temporary file is written; returning true makes the
    // write fail there as if the disk were full. Pass nullptr to remove.
    static void SetWriteFaultForTests(std::function<bool(const std::string&)> fault);
};

}  // namespace Engine
