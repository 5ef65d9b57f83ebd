// Loading and saving an encrypted store file without ever losing the last good copy.
#include "foundation/stores/StoreFile.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "foundation/stores/DES.h"

#include <cerrno>
#include <filesystem>
#include <signal.h>
#include <unistd.h>

namespace Halvorn::Core {

namespace {

bool SetAside(const std::string& path, const std::string& what, const std::string& problem) {
    const auto moved = Engine::FileSystem::MoveAsideBad(path);
    if (moved) {
        Engine::Debug::LogError("The " + what + " file " + path + " " + problem + "; it was kept as " + *moved +
                                " and the defaults are used");
        return true;
    }
    Engine::Debug::LogError("The " + what + " file " + path + " " + problem +
                            " and cannot be moved aside; the defaults are used and the " + what +
                            " will not be saved in this run, so the file stays as it is");
    return false;
}

// The writing process's id from a temporary's name after the prefix ("<pid>-<n>"); 0 when it is not one of
// our temporaries.
long TemporaryOwner(const std::string& rest) {
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 10 || rest.size() - dash > 21) return 0;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return 0;
    return std::stol(rest.substr(0, dash));
}

bool ProcessRuns(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

int StoreFile::RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string folder = Folder(path);
    const std::string prefix = "." + path.substr(path.find_last_of('/') + 1) + ".tmp";
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const long pid = TemporaryOwner(name.substr(prefix.size()));
        // A write of this run, or of another game still running on the same folder, is left alone.
        if (pid <= 0 || pid == static_cast<long>(::getpid()) || ProcessRuns(pid)) continue;
        std::error_code statEc;
        if (!it->is_regular_file(statEc)) continue;
        if (fs::remove(it->path(), statEc)) ++removed;
        else Engine::Debug::LogWarning("Cannot remove the unfinished save " + it->path().string() + ": " + statEc.message());
    }
    if (removed > 0)
        Engine::Debug::Log("Removed " + std::to_string(removed) + " unfinished save file(s) of " + path +
                           " left by an earlier run that was stopped while saving");
    return removed;
}

std::string StoreFile::Folder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool StoreFile::Load(const std::string& path, const DES& des, const std::string& keyText, const std::string& what,
                     const std::function<bool(std::string_view json)>& readJson) {
    RemoveStaleTemporaries(path);
    if (!Engine::FileSystem::FileExists(path)) return true;
    const auto text = Engine::FileSystem::ReadAllText(path);
    if (!text) return SetAside(path, what, "cannot be read");
    const std::string json = des.DesDecrypt(*text, keyText);
    // A record's JSON is never empty, so an empty result is always a failed decryption (already logged).
    if (json.empty()) return SetAside(path, what, "cannot be decrypted");
    // The reason is not logged: it could quote the decrypted record.
    if (!readJson(json)) return SetAside(path, what, "does not hold a readable " + what + " record");
    return true;
}

bool StoreFile::Write(const std::string& path, const DES& des, const std::string& keyText, const std::string& json,
                      const std::string& what) {
    const std::string cipher = des.DesEncrypt(json, keyText);
    if (cipher.empty()) {
        Engine::Debug::LogError("Saving the " + what + " failed: the text could not be encrypted; " + path +
                                " is unchanged");
        return false;
    }
    if (!Engine::FileSystem::WriteAllText(path, cipher)) {
        Engine::Debug::LogError("Saving the " + what + " failed: the file could not be written; " + path +
                                " is unchanged");
        return false;
    }
    return true;
}

}  // namespace Halvorn::Core
