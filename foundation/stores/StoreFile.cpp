// Loading and saving an encrypted store file without ever losing the last good copy.
#include "foundation/stores/StoreFile.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "foundation/stores/DES.h"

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

}  // namespace

std::string StoreFile::Folder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool StoreFile::Load(const std::string& path, const DES& des, const std::string& keyText, const std::string& what,
                     const std::function<bool(std::string_view json)>& readJson) {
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
