// Unpacking of the archives players drop into the mod folder's "Installs" (".zip", ".modpack"), with every
// entry kept inside the folder it is unpacked into.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Halvorn::Core {

// How much one mod archive may unpack to. Archives are outside input: a few kilobytes can inflate to fill the
// disk, so an archive over any limit is refused before anything is written.
struct ModArchiveLimits {
    std::int64_t maxEntries = 20000;
    std::uint64_t maxTotalBytes = std::uint64_t(4) << 30;
    // Unpacked size over packed size of one entry; small entries (under 1 MiB unpacked) are never refused
    // for it, as text of repeated values packs very well.
    std::uint64_t maxRatio = 200;

    static ModArchiveLimits Current();
    static void Set(const ModArchiveLimits& limits);
    static void Reset();
};

class ModArchive {
public:
    struct Result {
        // False when the archive could not be read at all or is over the limits (logged); nothing was written
        // then.
        bool opened = false;
        // Files, folders and links made.
        int written = 0;
        // Entries refused because they would land outside the target folder (logged).
        int refused = 0;
        // Entries that could not be read or written (logged).
        int failed = 0;
        // Every entry that could be unpacked was; refused entries never will be, so they do not count.
        bool complete() const { return opened && failed == 0; }
    };

    // Unpacks the archive into targetDir (created when missing), replacing files of the same names. An archive
    // over ModArchiveLimits is refused whole, and an entry that inflates to more than it declares fails. An entry
    // whose name is absolute or has a ".." part, whose folder leads outside targetDir, or that is a link
    // leading outside it, is refused and logged; the rest of the archive is unpacked.
    static Result Unpack(const std::string& archivePath, const std::string& targetDir);

    // Whether an entry name stays inside its folder: relative, no drive letter, no ".." part; '\' counts as a
    // separator, as archives made on Windows use it.
    static bool IsSafeEntryName(std::string_view name);
};

}  // namespace Halvorn::Core
