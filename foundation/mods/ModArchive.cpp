// Mod archives unpacked with libzip; entry names are outside input, so each one is checked before anything
// is written.
#include "foundation/mods/ModArchive.h"

#include "engine/core/Log.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Halvorn::Core {

namespace fs = std::filesystem;
using Engine::Debug;

namespace {

// Unpacks a zip archive into a folder in two passes. The first compares the declared sizes of the
// whole archive with the limits and can turn it down before the target folder is made. The second
// takes the entries in order, checks where each name really lands on disk, and writes it as a
// link, a folder or a file. A bad entry is logged and counted while the rest go on, so the result
// can hold written, refused and failed entries together. The limits are shared by all threads and
// guarded by this mutex.
std::mutex gLimitsMutex;
ModArchiveLimits gLimits;

// Entries below 1 MiB skip the ratio test, since small, repetitive files can shrink a great deal
// without unpacking to much.
constexpr std::uint64_t kRatioFreeBytes = 1u << 20;

// Checks the sizes the archive declares against the limits before anything is unpacked; the reason when it
// is over one.
std::string OverLimits(zip_t* za, zip_int64_t count, const ModArchiveLimits& limits) {
    if (count > limits.maxEntries)
        return "it has " + std::to_string(count) + " entries, more than the " + std::to_string(limits.maxEntries) + " allowed";
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry without a known size adds nothing here. Unpack later passes it on with a
        // declared size of 0, so WriteEntry fails it at its first byte.
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) continue;
        total += st.size;
        // The second test covers a sum that wraps round. With a limit of 100 and a total of 60, an
        // entry declaring 2^64 - 10 bytes brings the total to 50, but its own size is still over
        // the limit.
        if (total > limits.maxTotalBytes || st.size > limits.maxTotalBytes)
            return "it unpacks to more than the " + std::to_string(limits.maxTotalBytes) + " bytes allowed";
        // A missing or zero packed size counts as 1, which avoids dividing by zero and gives the
        // highest ratio. The division rounds down: 2 MiB packed into 2048 bytes gives 1024.
        const std::uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) && st.comp_size > 0 ? st.comp_size : 1;
        if (st.size >= kRatioFreeBytes && st.size / packed > limits.maxRatio)
            return std::string("the entry '") + ((st.valid & ZIP_STAT_NAME) ? st.name : "?") + "' inflates " +
                   std::to_string(st.size / packed) + " times, more than the " + std::to_string(limits.maxRatio) + " allowed";
    }
    return "";
}

// A link's target is a short path; anything longer is not one.
constexpr zip_uint64_t kMaxLinkBytes = 4096;

std::string Slashed(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// The entry's parts without empty and "." parts.
std::vector<std::string> Parts(const std::string& slashed) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // "a//./b/" yields "a" and "b": the empty pieces, including the one after the last slash, and
    // the "." are dropped. An empty string passes through once and yields no parts.
    while (start <= slashed.size()) {
        std::size_t end = slashed.find('/', start);
        if (end == std::string::npos) end = slashed.size();
        std::string part = slashed.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// Compares whole path components, so "/mods/ab" is not inside "/mods/a", as a plain text prefix
// test would claim. The root counts as inside itself. Links are not resolved here, so callers pass
// canonical paths.
bool Inside(const fs::path& root, const fs::path& p) {
    auto r = root.begin();
    auto q = p.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *q != *r) return false;
    return true;
}

// Streams one entry into a fresh file beside `dest` and renames it over `dest`, so a failed entry never leaves
// half a file under the real name, and a link already at `dest` is replaced rather than written through.
bool WriteEntry(zip_t* za, zip_uint64_t index, zip_uint64_t declared, const fs::path& dest, std::string& why) {
    const std::string tmp = dest.string() + ".unpacking";
    // O_EXCL makes the open fail if anything already has this name, even a link, so nothing is
    // written through it. A leftover from an interrupted run is unlinked, and the open is tried
    // once more.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        ::unlink(tmp.c_str());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        why = std::string("cannot be created: ") + std::strerror(errno);
        return false;
    }
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    bool ok = zf != nullptr;
    if (!zf) why = std::string("cannot be read: ") + zip_strerror(za);
    char buf[64 * 1024];
    zip_uint64_t got = 0;
    while (ok) {
        const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
        if (n < 0) {
            why = std::string("cannot be read: ") + zip_file_strerror(zf);
            ok = false;
            break;
        }
        if (n == 0) break;
        // The limits were checked against the declared sizes; an entry that inflates past its own is damaged.
        got += static_cast<zip_uint64_t>(n);
        if (got > declared) {
            why = "inflates to more than the " + std::to_string(declared) + " bytes it declares";
            ok = false;
            break;
        }
        // write may take only part of the buffer. If 40000 of 65536 bytes go out, the next turn
        // sends the remaining 25536 from offset 40000. An interrupted call is simply repeated.
        for (zip_int64_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                why = std::string("cannot be written: ") + std::strerror(errno);
                ok = false;
                break;
            }
            done += w;
        }
    }
    if (zf) zip_fclose(zf);
    // The data is flushed before the rename, so after a crash the real name should not point to
    // content that never reached the disk.
    if (ok && ::fsync(fd) != 0) {
        why = std::string("cannot be written: ") + std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    if (ok && ::rename(tmp.c_str(), dest.c_str()) != 0) {
        why = std::string("cannot replace the file there: ") + std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// Unix archivers keep the file mode in the upper 16 bits of the attributes. For a mode of 0120777
// the mask leaves 0120000, which is S_IFLNK. Other systems use these bits differently, hence the
// test of opsys. An entry with unreadable attributes is treated as no link.
bool IsLink(zip_t* za, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

bool ReadLinkTarget(zip_t* za, zip_uint64_t index, zip_uint64_t size, std::string& target) {
    // Size 0 also stands for an unknown size, so such a link is reported as unreadable.
    if (size == 0 || size > kMaxLinkBytes) return false;
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf) return false;
    target.assign(static_cast<std::size_t>(size), '\0');
    const zip_int64_t n = zip_fread(zf, target.data(), size);
    zip_fclose(zf);
    return n == static_cast<zip_int64_t>(size);
}

}  // namespace

ModArchiveLimits ModArchiveLimits::Current() {
    // The lock covers copying the limits out, so a caller never gets a mixture of old and new
    // values.
    std::lock_guard<std::mutex> lock(gLimitsMutex);
    return gLimits;
}

void ModArchiveLimits::Set(const ModArchiveLimits& limits) {
    std::lock_guard<std::mutex> lock(gLimitsMutex);
    gLimits = limits;
}

void ModArchiveLimits::Reset() { Set(ModArchiveLimits{}); }

// Backslashes count as separators, so "..\x" is refused like "../x". Also refused are an empty
// name, a leading slash and a drive such as "C:/x". "a/../b" is refused although it would stay
// inside, because any ".." part is enough. "./" passes, and Unpack skips it as it has no parts.
// Link targets go through the same test.
bool ModArchive::IsSafeEntryName(std::string_view name) {
    const std::string s = Slashed(name);
    if (s.empty() || s.front() == '/') return false;
    const std::vector<std::string> parts = Parts(s);
    if (!parts.empty() && parts.front().size() >= 2 && parts.front()[1] == ':') return false;  // "C:"
    for (const std::string& p : parts)
        if (p == "..") return false;
    return true;
}

ModArchive::Result ModArchive::Unpack(const std::string& archivePath, const std::string& targetDir) {
    Result result;
    int code = 0;
    zip_t* za = zip_open(archivePath.c_str(), ZIP_RDONLY, &code);
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        Debug::LogError("The archive " + archivePath + " cannot be unpacked: " + zip_error_strerror(&error) +
                        "; it is left as it is");
        zip_error_fini(&error);
        return result;
    }
    const zip_int64_t count = zip_get_num_entries(za, 0);
    // This comes before the target folder is made, so an archive over the limits leaves nothing on
    // disk.
    if (std::string why = OverLimits(za, count, ModArchiveLimits::Current()); !why.empty()) {
        Debug::LogError("The archive " + archivePath + " is not unpacked: " + why + "; it is left as it is");
        zip_discard(za);
        return result;
    }
    std::error_code ec;
    fs::create_directories(targetDir, ec);
    // Links in the root are resolved because Inside compares it with parent paths that are
    // resolved too. An unresolved root would make entries look as if they were outside.
    const fs::path root = fs::canonical(targetDir, ec);
    if (ec) {
        Debug::LogError("The archive " + archivePath + " cannot be unpacked: the folder " + targetDir +
                        " cannot be made (" + ec.message() + "); it is left as it is");
        zip_discard(za);
        return result;
    }
    // Set only now, so false means that no entry was tried. True says nothing about single
    // entries, for which the counters must be read.
    result.opened = true;

    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            Debug::LogError(archivePath + ": entry " + std::to_string(i) + " cannot be read: " + zip_strerror(za));
            ++result.failed;
            continue;
        }
        const std::string raw = st.name;
        const std::string where = archivePath + ": the entry '" + raw + "'";
        if (!IsSafeEntryName(raw)) {
            Debug::LogError(where + " would be written outside " + targetDir + "; it is skipped");
            ++result.refused;
            continue;
        }
        const std::string slashed = Slashed(raw);
        const std::vector<std::string> parts = Parts(slashed);
        // A name such as "./" means the target folder itself, so there is nothing to write and no
        // counter changes.
        if (parts.empty()) continue;
        fs::path rel;
        for (const std::string& p : parts) rel /= p;
        const fs::path dest = root / rel;
        // Folders already on disk may be links; what counts is where the entry really lands.
        const fs::path realParent = fs::weakly_canonical(dest.parent_path(), ec);
        if (ec || !Inside(root, realParent)) {
            Debug::LogError(where + " leads through a link outside " + targetDir + "; it is skipped");
            ++result.refused;
            continue;
        }
        // Folders are made only after the check above, since creating them through a link would
        // already change something outside the root.
        fs::create_directories(dest.parent_path(), ec);
        if (ec) {
            Debug::LogError(where + ": its folder cannot be made (" + ec.message() + ")");
            ++result.failed;
            continue;
        }

        if (IsLink(za, index)) {
            std::string target;
            if (!ReadLinkTarget(za, index, (st.valid & ZIP_STAT_SIZE) ? st.size : 0, target)) {
                Debug::LogError(where + " is a link that cannot be read");
                ++result.failed;
                continue;
            }
            // A link may only point further down from its own folder, so no chain of links can climb out.
            if (!IsSafeEntryName(target)) {
                Debug::LogError(where + " is a link to '" + target + "' that leads outside " + targetDir +
                                "; it is skipped");
                ++result.refused;
                continue;
            }
            // Removing a link takes away the link and not what it points to. A folder in the way
            // is left alone, so create_symlink then fails and the entry counts as failed.
            if (fs::is_symlink(dest, ec) || fs::is_regular_file(dest, ec)) fs::remove(dest, ec);
            fs::create_symlink(Slashed(target), dest, ec);
            if (ec) {
                Debug::LogError(where + ": the link cannot be made (" + ec.message() + ")");
                ++result.failed;
                continue;
            }
            ++result.written;
            continue;
        }

        if (slashed.back() == '/') {
            // The earlier check covered only the parent. Here the last part may itself be a link
            // already on disk, so the full path is resolved as well.
            if (!Inside(root, fs::weakly_canonical(dest, ec)) || ec) {
                Debug::LogError(where + " leads through a link outside " + targetDir + "; it is skipped");
                ++result.refused;
                continue;
            }
            fs::create_directories(dest, ec);
            if (ec) {
                Debug::LogError(where + ": the folder cannot be made (" + ec.message() + ")");
                ++result.failed;
                continue;
            }
            ++result.written;
            continue;
        }

        std::string why;
        // WriteEntry needs no such check of the last part, because its rename replaces a link
        // instead of following it.
        if (!WriteEntry(za, index, (st.valid & ZIP_STAT_SIZE) ? st.size : 0, dest, why)) {
            Debug::LogError(where + " " + why);
            ++result.failed;
            continue;
        }
        ++result.written;
    }
    // The archive was only read, so it is closed without writing anything back.
    zip_discard(za);
    return result;
}

}  // namespace Halvorn::Core
