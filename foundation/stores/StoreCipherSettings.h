// The key text and initialisation vector that both encrypted store files are written with, kept in one place
// so a configuration file can replace the shipped values without a code change.
#pragma once

#include <string>

namespace Halvorn::Core {

// The cipher only hides the stores from casual editing; the values ship with the game. Never log them.
struct StoreCipherSettings {
    // Only its first 8 characters reach the cipher (DES::DeriveKey).
    std::string keyText = "halvorn_vault_k";
    // Exactly 8 bytes.
    std::string keyVector = std::string("\x3a\x91\x5c\x07\xe2\x6b\xd4\x18", 8);

    // What the stores use from now on; stores already running keep the values they started with.
    static const StoreCipherSettings& Current();
    static void Set(const StoreCipherSettings& settings);
    // Back to the shipped values.
    static void Reset();

    // Reads {"keyText":"...","keyVector":"<16 hex digits>"}; a key left out keeps its current value. A file
    // that cannot be read, or whose values cannot make an 8-byte key and vector, changes nothing and is logged
    // by name only.
    static bool LoadFile(const std::string& path);
};

}  // namespace Halvorn::Core
