// The store cipher's key text and initialisation vector, and their configuration file.
#include "foundation/stores/StoreCipherSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/serial/Json.h"
#include "foundation/stores/DES.h"

#include <optional>

namespace Halvorn::Core {

namespace {

// Holds the one live copy. It is built with the shipped values at the first call, and Current,
// Set, Reset and LoadFile all go through it. Changes assign in place, so a reference taken from
// Current shows them too.
StoreCipherSettings& Live() {
    static StoreCipherSettings s;
    return s;
}

// The file's form: the vector is written as hex so it can hold any byte.
struct CipherConfigFile {
    // Left empty when the file lacks the key, which LoadFile takes as "keep the current value". A
    // key present with empty text is rejected instead.
    std::optional<std::string> keyText;
    std::optional<std::string> keyVector;
    HALVORN_REFLECT(CipherConfigFile, keyText, keyVector)
};

// Turns each pair of digits into one byte, high digit first: "7F" gives 7 * 16 + 15 = 127. An odd
// length or any other character gives nullopt. Empty text gives an empty string, which the
// caller's length check turns away.
std::optional<std::string> FromHex(const std::string& hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

}  // namespace

const StoreCipherSettings& StoreCipherSettings::Current() { return Live(); }

void StoreCipherSettings::Set(const StoreCipherSettings& settings) { Live() = settings; }

void StoreCipherSettings::Reset() { Live() = StoreCipherSettings{}; }

bool StoreCipherSettings::LoadFile(const std::string& path) {
    const auto text = Engine::FileSystem::ReadAllText(path);
    if (!text) return false;  // FileSystem has logged why
    CipherConfigFile file;
    if (!Engine::Json::FromJsonOverwrite(*text, file)) {
        // The parse error could quote the file, and with it the key.
        Engine::Debug::LogError("Store cipher settings " + path + " are not valid JSON; the current ones are kept");
        return false;
    }
    // Changes go into a copy, so a good keyText followed by a bad keyVector leaves the live
    // settings wholly as they were.
    StoreCipherSettings next = Live();
    if (file.keyText) {
        if (file.keyText->empty() || DES::DeriveKey(*file.keyText).size() != 8) {
            Engine::Debug::LogError("Store cipher settings " + path +
                                    ": keyText must give 8 bytes (plain ASCII); the current ones are kept");
            return false;
        }
        next.keyText = *file.keyText;
    }
    if (file.keyVector) {
        auto iv = FromHex(*file.keyVector);
        if (!iv || iv->size() != 8) {
            Engine::Debug::LogError("Store cipher settings " + path +
                                    ": keyVector must be 16 hex digits; the current ones are kept");
            return false;
        }
        next.keyVector = *iv;
    }
    // Reached only when each value present has passed its check, so key text and vector change
    // together.
    Live() = next;
    return true;
}

}  // namespace Halvorn::Core
