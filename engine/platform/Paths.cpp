// Folder locations for the Linux desktop program.
#include "engine/platform/Paths.h"

#include "engine/core/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/FileSystem.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace Engine {

namespace {

// Builds each folder path from its override if one is set, otherwise from the executable's
// location, the command line or the environment. The install and streaming folders derive from the
// data folder, so overriding that moves them too, unless streaming has its own override. This
// mutex guards the strings below; DataLocked expects the caller to hold it, since a std::mutex
// must not be locked twice by one thread.
std::mutex gMutex;
std::string gData, gStreaming, gPersistent;  // overrides
std::string gPersistentResolved;             // default, fixed at first use so it cannot move during a run
std::string gCreatedFor;                     // the player-data folder last made sure of

std::string Clean(const std::string& p) {
    // Folds "." and ".." by text alone, without touching the disk: "/a/b/../c/" becomes "/a/c/",
    // and the loop then drops the slash. A lone "/" is kept.
    std::string s = std::filesystem::path(p).lexically_normal().generic_string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string Absolute(const std::string& p) {
    std::error_code ec;
    auto a = std::filesystem::absolute(p, ec);
    // If the path cannot be made absolute, it is used as given, only cleaned.
    return Clean(ec ? p : a.generic_string());
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the user database is asked next.
    if (home && *home) return home;
    if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::string DefaultPersistent() {
    if (auto dir = CommandLine::GetValue("--data-dir"); dir && !dir->empty()) return Absolute(*dir);
    // Relative values are invalid for XDG variables and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return Clean(std::string(xdg) + "/halvorn");
    return Clean(HomeFolder() + "/.local/share/halvorn");
}

std::string DataLocked() { return gData.empty() ? Paths::ExecutableFolder() + "/halvorn_Data" : gData; }

}  // namespace

std::string Paths::ExecutableFolder() {
    char buf[PATH_MAX];
    // readlink does not terminate the text, so one byte is held back for the zero added below.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        Debug::LogError("Cannot read /proc/self/exe; using the working folder as the install folder");
        return Absolute(".");
    }
    buf[n] = '\0';
    return Clean(std::filesystem::path(buf).parent_path().generic_string());
}

std::string Paths::DataPath() {
    std::lock_guard<std::mutex> lock(gMutex);
    return DataLocked();
}

std::string Paths::InstallPath() {
    std::lock_guard<std::mutex> lock(gMutex);
    // Relies on the data path having no trailing slash; with one, parent_path would strip just the
    // slash and return the data folder itself.
    return Clean(std::filesystem::path(DataLocked()).parent_path().generic_string());
}

std::string Paths::StreamingAssetsPath() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gStreaming.empty() ? DataLocked() + "/StreamingAssets" : gStreaming;
}

std::string Paths::PersistentDataPath() {
    std::string path;
    bool create = false;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Skipped while an override is set, so the command line and environment are not read until
        // the default is needed.
        if (gPersistent.empty() && gPersistentResolved.empty()) gPersistentResolved = DefaultPersistent();
        path = gPersistent.empty() ? gPersistentResolved : gPersistent;
        // One attempt per folder, so a folder that cannot be made is reported once, not on every call.
        create = path != gCreatedFor;
        gCreatedFor = path;
    }
    // Runs after the lock is released, so slow disk work does not hold up other path calls.
    if (create && !FileSystem::DirectoryExists(path)) FileSystem::CreateDirectory(path);
    return path;
}

void Paths::SetDataPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(gMutex);
    gData = path.empty() ? std::string() : Absolute(path);
}

void Paths::SetStreamingAssetsPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(gMutex);
    gStreaming = path.empty() ? std::string() : Absolute(path);
}

void Paths::SetPersistentDataPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(gMutex);
    // The resolved default is left alone, so clearing the override returns to the same folder as
    // before.
    gPersistent = path.empty() ? std::string() : Absolute(path);
}

void Paths::Reset() {
    std::lock_guard<std::mutex> lock(gMutex);
    gData.clear();
    gStreaming.clear();
    gPersistent.clear();
    // With this empty, the next call reads the command line and environment again; clearing the
    // folder below makes it check for the folder again as well.
    gPersistentResolved.clear();
    gCreatedFor.clear();
}

}  // namespace Engine
