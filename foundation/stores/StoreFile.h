// One encrypted store file on disk (settings or progress): Base64 text of the DES ciphertext of the record's
// JSON. Reads set an unusable file aside before defaults are used; writes replace the file atomically.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Halvorn::Core {

class DES;

class StoreFile {
public:
    // Reads the file at `path` and hands its JSON text to `readJson`, which fills the caller's record and says
    // whether the text was a usable record (on false the caller has gone back to defaults). A file that cannot
    // be read, decrypted or used is moved aside to "<path>.bad" and the log says where it went. `what` names
    // the store in log lines ("settings", "progress").
    // Returns false only when such a file could not be moved aside: the caller must then not save over it.
    static bool Load(const std::string& path, const DES& des, const std::string& keyText, const std::string& what,
                     const std::function<bool(std::string_view json)>& readJson);

    // Encrypts the JSON text and replaces the file with it (temporary file, flush, rename), so a failure or
    // crash leaves the previous file whole. False, logged, when it could not.
    static bool Write(const std::string& path, const DES& des, const std::string& keyText, const std::string& json,
                      const std::string& what);

    // Removes what writes of the file at `path` left when the game was killed inside them: the hidden
    // temporaries ".<name>.tmp<process>-<n>" beside it whose process is no longer running. Load calls it, so
    // each start clears what the last run left. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& path);

    // The folder part of a path ("a/b/c.json" -> "a/b").
    static std::string Folder(const std::string& path);
};

}  // namespace Halvorn::Core
