// The cipher wrapper of the settings and progress stores: DES in CBC mode with PKCS#7 padding, as Base64 text.
#pragma once

#include <string>
#include <utility>

namespace Halvorn::Core {

class DES {
public:
    // The 8-byte initialisation vector; both stores are given the same one.
    std::string keyVector;

    explicit DES(std::string iv) : keyVector(std::move(iv)) {}

    // The 8 key bytes made from a key text: padded on the left with '0' to 8 characters, then cut to its
    // first 8 characters, as UTF-8.
    static std::string DeriveKey(const std::string& keyText);

    // The text's bytes encrypted under the derived key, as Base64; empty (logged) when the cipher cannot run.
    std::string DesEncrypt(const std::string& text, const std::string& keyText) const;
    // The reverse. White space around or inside the Base64 text is ignored. On any failure it logs
    // "MSG: <reason> Source:<where>" and returns the empty text; the reason never quotes the data.
    std::string DesDecrypt(const std::string& base64, const std::string& keyText) const;
};

}  // namespace Halvorn::Core
