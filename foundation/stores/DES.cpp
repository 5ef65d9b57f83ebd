// DES-CBC with PKCS#7 padding as Base64 text, keyed by a key text.
#include "foundation/stores/DES.h"

#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"

namespace Halvorn::Core {

namespace {

// Turns text into DES ciphertext written as Base64, and back. Both directions derive the key from
// the key text in the same way and use the object's keyVector, so decryption needs the same two
// values that encryption had. A failing step ends in LogFailure and an empty result.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t CountCharacters(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuationByte(c)) ++n;
    return n;
}

// The bytes of the first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& s, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuationByte(static_cast<unsigned char>(s[i]))) {
            // The cut falls at the start of the next character, so a multi-byte one is never
            // split. For "halvorn_vault_k" it comes at index 8, giving "halvorn_".
            if (seen == count) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

std::string WithoutWhiteSpace(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') out.push_back(c);
    return out;
}

void LogFailure(const std::string& message, const std::string& source) {
    Engine::Debug::LogError("MSG: " + message + " Source:" + source);
}

}  // namespace

std::string DES::DeriveKey(const std::string& keyText) {
    const std::size_t length = CountCharacters(keyText);
    // "abc" has 3 characters, so five zeros go in front: "00000abc". An empty key text becomes
    // eight zeros.
    std::string padded = length < 8 ? std::string(8 - length, '0') + keyText : keyText;
    return FirstCharacters(padded, 8);
}

std::string DES::DesEncrypt(const std::string& text, const std::string& keyText) const {
    auto cipher = Engine::Crypto::DesEncrypt(text, DeriveKey(keyText), keyVector);
    if (!cipher) {
        LogFailure("The text could not be encrypted", "DES.DesEncrypt");
        return {};
    }
    return Engine::Crypto::Base64Encode(*cipher);
}

std::string DES::DesDecrypt(const std::string& base64, const std::string& keyText) const {
    // White space goes first, so a stored text broken into lines decodes like an unbroken one.
    auto cipher = Engine::Crypto::Base64Decode(WithoutWhiteSpace(base64));
    if (!cipher) {
        LogFailure("The input is not a valid Base-64 string", "DES.DesDecrypt");
        return {};
    }
    auto plain = Engine::Crypto::DesDecrypt(*cipher, DeriveKey(keyText), keyVector);
    if (!plain) {
        LogFailure("The data cannot be decrypted with this key (wrong length or padding)", "DES.DesDecrypt");
        return {};
    }
    return std::move(*plain);
}

}  // namespace Halvorn::Core
