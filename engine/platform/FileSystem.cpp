// POSIX implementation of the file helpers.
#include "engine/platform/FileSystem.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Engine {

namespace {

// Reads, writes, moves and lists files through POSIX calls and std::filesystem, reporting failures
// by return value and a log line. Most failures pass through Fail, which also fills the caller's
// error code where there is one. Whole-file writes go to a temporary file that is renamed over the
// target, so a reader finds either the old content or the new. Listings are filtered by
// MatchesPattern and sorted by OrdinalLess, which makes their order repeatable. The state shared
// between calls is the test hook, guarded by gHookMutex, and a counter for temporary names.
std::mutex gHookMutex;
// When set, it is asked on each WriteAllBytes call, and true makes that write fail. Empty means no
// hook.
std::function<bool(const std::string&)> gWriteFault;

// Must run right after the failing call, before a close or unlink can overwrite errno.
std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

// Callers may pass a null pointer when they don't want the code.
void SetError(std::error_code* out, std::error_code e) {
    if (out) *out = e;
}

// Always returns false, so a bool method can report and leave in one statement.
bool Fail(std::error_code* out, std::error_code e, const std::string& what) {
    SetError(out, e);
    Debug::LogError(what + ": " + e.message());
    return false;
}

// "save.dat" gives ".", "/save.dat" gives "/" and "/a/save.dat" gives "/a".
std::string ParentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    // The size check above keeps "/" itself, while "/a//" becomes "/a".
    return p;
}

bool WriteFully(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Where the bytes really go: replacing a link by a file would break a player's linked save folder.
std::string ResolveTarget(const std::string& path) {
    struct stat st{};
    // lstat looks at the link itself, where stat would follow it. A path that does not exist yet
    // is returned as it is, so new files can be created.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) return buf;
    return path;
}

bool ReadFd(int fd, std::vector<std::uint8_t>& out) {
    struct stat st{};
    // The size is only a hint to save reallocations. Reading goes on to end of file, so a file
    // that reports size 0 or grows meanwhile is still read.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) return true;
        out.insert(out.end(), buf, buf + r);
    }
}

FileSystem::TimePoint ToTimePoint(std::int64_t sec, std::int64_t nsec) {
    using namespace std::chrono;
    // The cast is needed where the system clock counts in units coarser than nanoseconds.
    return FileSystem::TimePoint(duration_cast<system_clock::duration>(seconds(sec) + nanoseconds(nsec)));
}

// Folds ASCII letters only, whatever the locale: 'A' (65) becomes 'a' (97). Bytes of multi-byte
// UTF-8 characters stay as they are.
unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

std::optional<std::vector<std::uint8_t>> FileSystem::ReadAllBytes(const std::string& path, std::error_code* ec) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(ec, LastError(), "Cannot open file " + path);
        return std::nullopt;
    }
    struct stat st{};
    // Opening a folder for reading succeeds, so it is caught here with a clear error before any
    // read.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        Fail(ec, std::make_error_code(std::errc::is_a_directory), "Cannot read file " + path);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bool ok = ReadFd(fd, bytes);
    // Taken before close can change errno; it has a meaning only if ReadFd failed.
    auto err = LastError();
    ::close(fd);
    if (!ok) {
        Fail(ec, err, "Cannot read file " + path);
        return std::nullopt;
    }
    SetError(ec, {});
    return bytes;
}

std::optional<std::string> FileSystem::ReadAllText(const std::string& path, std::error_code* ec) {
    auto bytes = ReadAllBytes(path, ec);
    if (!bytes) return std::nullopt;
    std::size_t skip = 0;
    // Drops a UTF-8 byte order mark, which would otherwise reach the caller as the first three
    // bytes of the text.
    if (bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF) skip = 3;
    return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(skip), bytes->end());
}

bool FileSystem::WriteAllText(const std::string& path, std::string_view text, std::error_code* ec) {
    return WriteAllBytes(path, text.data(), text.size(), ec);
}

bool FileSystem::WriteAllBytes(const std::string& path, const void* data, std::size_t size, std::error_code* ec) {
    // Together with the process id this gives simultaneous writers of one target different
    // temporary names.
    static std::atomic<unsigned> counter{0};
    const std::string target = ResolveTarget(path);
    // The temporary file lies beside the target because rename cannot cross file systems. For
    // "/s/a.sav", process 42 and count 0 it is "/s/.a.sav.tmp42-0".
    const std::string tmp = ParentOf(target) + "/." + NameOf(target) + ".tmp" + std::to_string(::getpid()) + "-" +
                            std::to_string(counter++);
    const std::string what = "Cannot write file " + path + " (the previous file is unchanged)";

    // O_EXCL refuses a name that already exists, so no other file is overwritten. The process
    // umask narrows 0666.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(ec, LastError(), what);

    // A replaced file keeps its permissions.
    struct stat old{};
    // The mask drops the file type bits from st_mode. The result is ignored: failing to copy the
    // permissions does not stop the write.
    if (::stat(target.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);

    // The error comes in as an argument, so it is read from errno before close and unlink run.
    auto abandon = [&](std::error_code e) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(ec, e, what);
    };
    if (!WriteFully(fd, static_cast<const char*>(data), size)) return abandon(LastError());
    {
        std::function<bool(const std::string&)> fault;
        {
            std::lock_guard<std::mutex> lock(gHookMutex);
            // Copied so that the hook runs without the lock and may itself call
            // SetWriteFaultForTests.
            fault = gWriteFault;
        }
        // The hook sees the path the caller gave, not the resolved link target. It runs after the
        // bytes are written, so a forced failure also goes through the clean-up.
        if (fault && fault(path)) return abandon(std::make_error_code(std::errc::no_space_on_device));
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on incomplete content.
    if (::fsync(fd) != 0) return abandon(LastError());
    // close can still report a delayed write error. The descriptor must not be closed again, so
    // this path does its own clean-up instead of calling abandon.
    if (::close(fd) != 0) {
        auto e = LastError();
        ::unlink(tmp.c_str());
        return Fail(ec, e, what);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        auto e = LastError();
        ::unlink(tmp.c_str());
        return Fail(ec, e, what);
    }
    // Make the rename itself durable; a folder that cannot be synced still holds the new file.
    int dfd = ::open(ParentOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    // Clears a code left over from an earlier call with the same variable.
    SetError(ec, {});
    return true;
}

bool FileSystem::AppendAllText(const std::string& path, std::string_view text, std::error_code* ec) {
    // Writes to the file itself, without a temporary copy. O_APPEND puts each write at the current
    // end, even if another writer has moved it.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(ec, LastError(), "Cannot append to file " + path);
    bool ok = WriteFully(fd, text.data(), text.size());
    auto e = LastError();
    // A close error counts only when the write succeeded, so the first failure is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = LastError();
    }
    if (!ok) return Fail(ec, e, "Cannot append to file " + path);
    SetError(ec, {});
    return true;
}

bool FileSystem::Exists(const std::string& path) {
    struct stat st{};
    // stat follows links, so a link whose target is gone does not exist here.
    return ::stat(path.c_str(), &st) == 0;
}

bool FileSystem::FileExists(const std::string& path) {
    struct stat st{};
    // Anything that is not a folder counts, devices and pipes included.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FileSystem::DirectoryExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystem::CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the outcome and not by ec: a folder that was there before, or that another process
    // made meanwhile, is a success.
    if (DirectoryExists(path)) return true;
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    return Fail(nullptr, ec, "Cannot create folder " + path);
}

bool FileSystem::DeleteFile(const std::string& path) {
    // A file that is already gone is the wanted result, so it counts as deleted.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    return Fail(nullptr, LastError(), "Cannot delete file " + path);
}

bool FileSystem::DeleteDirectory(const std::string& path) {
    std::error_code ec;
    // Removes the contents too; a missing folder is no error for remove_all.
    fs::remove_all(path, ec);
    if (ec) return Fail(nullptr, ec, "Cannot delete folder " + path);
    return true;
}

bool FileSystem::Move(const std::string& from, const std::string& to) {
    // The kernel checks and renames in one step, so an existing target is refused and not
    // replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // File systems without no-replace renames.
        struct stat st{};
        // lstat, so that a dangling link at the target also counts as taken.
        if (::lstat(to.c_str(), &st) == 0) {
            return Fail(nullptr, std::make_error_code(std::errc::file_exists), "Cannot move " + from + " to " + to);
        }
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
    }
    return Fail(nullptr, LastError(), "Cannot move " + from + " to " + to);
}

// Compares folder by folder instead of as one string. "a/x" sorts before "a-b/x" because "a" is a
// prefix of "a-b", although '-' is a smaller byte than '/'. This keeps a folder's contents
// together.
bool FileSystem::OrdinalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        std::size_t ie = a.find('/', i), je = b.find('/', j);
        if (ie == std::string_view::npos) ie = a.size();
        if (je == std::string_view::npos) je = b.size();
        std::string_view ca = a.substr(i, ie - i), cb = b.substr(j, je - j);
        // std::string_view compares through char_traits<char>, which orders bytes as unsigned.
        int c = ca.compare(cb);
        if (c != 0) return c < 0;
        bool aEnd = ie >= a.size(), bEnd = je >= b.size();
        // With all parts equal so far, the path that ends first is less: "a" before "a/b". Equal
        // paths give false, as std::sort requires.
        if (aEnd || bEnd) return aEnd && !bEnd;
        i = ie + 1;
        j = je + 1;
    }
}

bool FileSystem::MatchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one back-track point for the last '*'.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // Tested before the literal comparison; otherwise a '*' in the name would use up the
        // wildcard as a plain character.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Lower(static_cast<unsigned char>(pattern[p])) ==
                                             Lower(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last '*' takes one more character and matching restarts behind it.
            // With "*.sav" and "a.sav.sav" the first ".sav" matches too early, and the star grows
            // until it covers "a.sav".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern characters left over mean no match: "a?" does not match "a".
    return p == pattern.size();
}

std::vector<std::string> FileSystem::GetDirectories(const std::string& path) {
    std::vector<std::string> out;
    const std::string base = StripTrailingSlashes(path);
    std::error_code ec;
    fs::directory_iterator it(base, ec), end;
    if (ec) {
        Fail(nullptr, ec, "Cannot list folder " + path);
        return out;
    }
    for (; it != end; it.increment(ec)) {
        // Kept apart from ec, so trouble with one entry is not reported as a failed listing.
        std::error_code sec;
        if (it->is_directory(sec)) out.push_back(base + "/" + it->path().filename().string());
    }
    // A failed increment ends the loop; the folders found up to then are still returned.
    if (ec) Fail(nullptr, ec, "Cannot list all of folder " + path);
    // The system lists entries in no fixed order.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return OrdinalLess(a, b); });
    return out;
}

std::vector<std::string> FileSystem::GetFiles(const std::string& path, const std::string& pattern,
                                              SearchOption option) {
    std::vector<std::string> out;
    const std::string base = StripTrailingSlashes(path);
    std::error_code ec;
    auto consider = [&](const fs::directory_entry& e, const std::string& full) {
        std::error_code sec;
        // is_directory and exists follow links, so links to folders and dangling links are both
        // left out.
        if (e.is_directory(sec) || !e.exists(sec)) return;
        if (MatchesPattern(e.path().filename().string(), pattern)) out.push_back(full);
    };
    if (option == SearchOption::TopDirectoryOnly) {
        fs::directory_iterator it(base, ec), end;
        if (ec) {
            Fail(nullptr, ec, "Cannot list folder " + path);
            return out;
        }
        for (; it != end; it.increment(ec)) consider(*it, base + "/" + it->path().filename().string());
    } else {
        // Subfolders without read permission are passed over, and links to folders are not
        // entered, which also rules out endless loops through links.
        fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
        if (ec) {
            Fail(nullptr, ec, "Cannot list folder " + path);
            return out;
        }
        for (; it != end; it.increment(ec)) {
            // The entry's path is base joined with its relative part, already "/"-separated on Linux.
            consider(*it, it->path().generic_string());
        }
    }
    if (ec) Fail(nullptr, ec, "Cannot list all of folder " + path);
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return OrdinalLess(a, b); });
    return out;
}

std::optional<FileSystem::TimePoint> FileSystem::GetCreationTime(const std::string& path) {
    struct statx sx{};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) {
        Fail(nullptr, LastError(), "Cannot read the times of " + path);
        return std::nullopt;
    }
    // Not every file system records a creation time. The mask says whether it was filled in; if
    // not, the last write time stands in.
    if (sx.stx_mask & STATX_BTIME) return ToTimePoint(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    return ToTimePoint(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
}

std::optional<FileSystem::TimePoint> FileSystem::GetLastWriteTime(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        Fail(nullptr, LastError(), "Cannot read the times of " + path);
        return std::nullopt;
    }
    return ToTimePoint(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

std::optional<std::string> FileSystem::MoveAsideBad(const std::string& path) {
    for (int i = 0; i < 10000; ++i) {
        // Tries "x.bad", then "x.bad1", "x.bad2" and so on, so files set aside earlier are kept.
        std::string candidate = path + ".bad" + (i == 0 ? std::string() : std::to_string(i));
        bool moved = false;
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            moved = true;
        } else if (errno == EEXIST) {
            continue;
        } else if (errno == EINVAL || errno == ENOSYS) {
            struct stat st{};
            // Without no-replace renames the name is checked first, and a taken one leads to the
            // next number.
            if (::lstat(candidate.c_str(), &st) == 0) continue;
            moved = ::rename(path.c_str(), candidate.c_str()) == 0;
        }
        if (!moved) {
            // errno still belongs to the rename that failed, since no other call has come between.
            Fail(nullptr, LastError(), "Cannot move unreadable file " + path + " aside");
            return std::nullopt;
        }
        Debug::LogWarning("Moved unreadable file " + path + " aside to " + candidate);
        return candidate;
    }
    // Reached when every name from ".bad" to ".bad9999" is taken; the file then stays where it
    // was.
    Fail(nullptr, std::make_error_code(std::errc::file_exists), "Cannot move unreadable file " + path + " aside");
    return std::nullopt;
}

void FileSystem::SetWriteFaultForTests(std::function<bool(const std::string&)> fault) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    // An empty function removes the hook, because WriteAllBytes tests it before calling.
    gWriteFault = std::move(fault);
}

}  // namespace Engine
